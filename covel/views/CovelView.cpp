/*
 * Finds building views in two ways: by the type in their data, which works only once they have
 * some, and by the tag of the slot above them, which works from the start. SetData therefore
 * places buildings by tag, and SetItemData can later update them by type. The building views are
 * not cached; each lookup walks the children again.
 */
#include "covel/views/CovelView.h"

#include "covel/views/BuildItemView.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

namespace {

bool SlotTagged(const BuildItemView& view, const std::string& tag) {
    Engine::Transform* slot = view.transform()->parent();
    return slot && slot->gameObject()->CompareTag(tag);
}

}  // namespace

void CovelView::Awake() {
    if (containers.empty()) {
        for (int i = 0; i < transform()->childCount(); ++i) {
            Engine::Transform* child = transform()->GetChild(i);
            // Children tagged "Untagged" are no slots; a background with a tag of its own would
            // count as one.
            if (!child->gameObject()->CompareTag("Untagged")) {
                containers.emplace_back(child);
            }
        }
    }
}

std::vector<BuildItemView*> CovelView::Items() const {
    return GetComponentsInChildren<BuildItemView>(true);
}

BuildItemView* CovelView::Item(const std::string& id) const {
    for (BuildItemView* view : Items()) {
        if (view->Data.type == id) {
            return view;
        }
    }
    return nullptr;
}

BuildItemView* CovelView::GetByTag(const std::string& tag) const {
    for (BuildItemView* view : Items()) {
        if (SlotTagged(*view, tag)) {
            return view;
        }
    }
    return nullptr;
}

void CovelView::SetData(const std::vector<Data::BuildingData>& buildings, bool showSmoke) {
    const std::vector<BuildItemView*> items = Items();
    for (const Data::BuildingData& building : buildings) {
        for (BuildItemView* view : items) {
            if (SlotTagged(*view, building.type)) {
                view->SetData(building, showSmoke);
                // Stops at the first match: with two buildings of one type, both go to the same
                // view and the later one stays.
                break;
            }
        }
    }
}

void CovelView::SetItemData(const Data::BuildingData& building) {
    if (BuildItemView* view = Item(building.type)) {
        view->SetData(building, true);
    }
}

Engine::Image* CovelView::BG() {
    if (!backGround && !bgLookedUp_) {
        // Set before the search, so a missing child costs one search and later calls return null
        // at once.
        bgLookedUp_ = true;
        if (Engine::Transform* child = transform()->Find(BackgroundName)) {
            backGround = child->gameObject()->GetComponent<Engine::Image>();
        }
    }
    return backGround.Get();
}

}  // namespace Tovu::Covel
