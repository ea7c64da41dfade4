/*
 * Builds one row per player from a supplied template and turns a row press into the popup's
 * result. HandlePopupData clears the old rows, makes and fills the new ones, and subscribes
 * RowSelected to each; a press resolves with the uid, a close request with nullopt. Only objects
 * that carry a TargetAttackRow get into rows_, so it can be shorter than the data.
 */
#include "covel/attackpopups/AttackListPopup.h"

#include "core/logger/TovuLogger.h"
#include "covel/attackpopups/AttackPopupTemplates.h"
#include "engine/scene/Destroy.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

namespace {

// Takes the children off at once (hidden now, destroyed at the end of the frame), so the rows made in the
// same frame are the only ones that show.
void RemoveChildren(Engine::Transform* parent) {
    // Counts down so that the lower indices stay valid even if a child leaves the parent during
    // the loop.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

}  // namespace

void AttackListPopup::OnAwake() {
    if (Engine::RectTransform* rows = content.Get()) {
        RemoveChildren(rows);
    }
    rows_.clear();
}

void AttackListPopup::HandlePopupData(const std::vector<User::ExternalUserData>& data) {
    debugExtraRowCount = 0;
    Engine::RectTransform* parent = content.Get();
    if (parent == nullptr) {
        TovuLogger::Error("The attack list popup '" + gameObject()->name() +
                          "' has no content to hold its rows");
        return;
    }
    // A list shown again starts over.
    RemoveChildren(parent);
    rows_.clear();
    // Logged once ahead of the loop; the invite row is still made without a row template.
    if (!rowTemplate && !data.empty()) {
        TovuLogger::Error("The attack list popup '" + gameObject()->name() + "' has no row template");
    }
    for (const User::ExternalUserData& entry : data) {
        if (!rowTemplate) {
            break;
        }
        Engine::GameObject* made = rowTemplate(parent);
        TargetAttackRow* row = made != nullptr ? made->GetComponent<TargetAttackRow>() : nullptr;
        if (row == nullptr) {
            TovuLogger::Error("The row template of the attack list popup '" + gameObject()->name() +
                              "' has no target row");
            if (made != nullptr) {
                made->SetActive(false);
                Engine::Destroy(made);
            }
            continue;
        }
        row->SetData(entry);
        // Scripted runs press a row by its player's uid.
        if (Engine::Button* button = row->actionButton.Get()) {
            // Random ids come in any letter case, so the button's name uses kRandomId while
            // row->id keeps its own spelling.
            button->gameObject()->set_name(
                AttackPopupNames::TargetRowButton(row->IsRandom() ? TargetAttackRow::kRandomId : row->id));
        }
        row->TargetSelected.Add(this, &AttackListPopup::RowSelected);
        rows_.emplace_back(row);
    }
    if (inviteRow) {
        inviteRow(parent);
    }
}

void AttackListPopup::RowSelected(const std::string& uid) {
    // A second press after the popup has resolved does nothing.
    if (HasPendingShow()) {
        Resolve(uid);
    }
}

void AttackListPopup::ClosePopupRequested() {
    if (HasPendingShow()) {
        Resolve(std::nullopt);
    }
}

}  // namespace Tovu::Covel
