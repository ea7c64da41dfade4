/*
 * Keeps a portrait per building type in views_ and places it at the attacker anchor of its
 * building view. SetData reuses the registered portrait or makes one through Create.
 * SetAttackerFromUrl makes one that is not put in views_, so HandleFix can't find it, and Clear
 * removes it by walking the children instead.
 */
#include "covel/views/AttackerImageViewLayout.h"

#include "core/logger/TovuLogger.h"
#include "covel/views/AttackerView.h"
#include "covel/views/BuildItemView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

// Gives null when the template can't be made or its root has no AttackerView; in the second case
// the new object is destroyed, so no stray child stays under the layout. Without an anchor the
// portrait is still returned, left where the template put it.
AttackerView* AttackerImageViewLayout::Create(BuildItemView* view) {
    Engine::GameObject* made =
        Engine::TemplateRegistry::Shared().Instantiate(attackerImageTemplate, transform());
    if (!made) {
        return nullptr;
    }
    auto* portrait = made->GetComponent<AttackerView>();
    if (!portrait) {
        Core::Logger::TovuLogger::Error("The attacker portrait template \"" + attackerImageTemplate +
                                        "\" has no AttackerView");
        Engine::Destroy(made);
        return nullptr;
    }
    if (view && view->AttackerHolder) {
        made->transform()->set_position(view->AttackerHolder->transform()->position());
    }
    return portrait;
}

void AttackerImageViewLayout::SetData(const std::vector<BuildItemView*>& views) {
    for (BuildItemView* view : views) {
        if (!view || view->Data.attackerImageUrl.empty()) {
            continue;
        }
        AttackerView* portrait = ViewOf(view->Data.type);
        // Null also when a registered portrait was destroyed elsewhere, as its Ref then reads
        // null; the new portrait replaces that entry.
        if (!portrait) {
            portrait = Create(view);
            if (!portrait) {
                continue;
            }
            views_[view->Data.type] = portrait;
        } else if (view->AttackerHolder) {
            portrait->transform()->set_position(view->AttackerHolder->transform()->position());
        }
        portrait->Load(view->Data.attackerImageUrl);
    }
}

AttackerView* AttackerImageViewLayout::SetAttackerFromUrl(BuildItemView* view, const std::string& url) {
    if (url.empty()) {
        return nullptr;
    }
    AttackerView* portrait = Create(view);
    if (portrait) {
        portrait->Load(url);
    }
    return portrait;
}

void AttackerImageViewLayout::HandleFix(const std::string& type) {
    auto it = views_.find(type);
    if (it == views_.end()) {
        return;
    }
    if (AttackerView* portrait = it->second.Get()) {
        Engine::Destroy(portrait->gameObject());
    }
    views_.erase(it);
}

void AttackerImageViewLayout::Clear() {
    // Counts down so that the indices still to visit stay valid even if a child leaves the list at
    // once.
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        Engine::Destroy(transform()->GetChild(i)->gameObject());
    }
    views_.clear();
}

AttackerView* AttackerImageViewLayout::ViewOf(const std::string& type) const {
    auto it = views_.find(type);
    return it == views_.end() ? nullptr : it->second.Get();
}

}  // namespace Tovu::Covel
