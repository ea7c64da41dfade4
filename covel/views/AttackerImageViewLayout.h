#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

class AttackerView;
class BuildItemView;

// Shows who damaged which building: one portrait per damaged building, made from a template under the
// layout and placed at the building view's attacker anchor.
class AttackerImageViewLayout : public Engine::Behaviour {
public:
    // The template of a portrait (a TemplateRegistry path whose root carries an AttackerView).
    std::string attackerImageTemplate = "AttackerPortrait";

    // For each view whose building has an attacker's picture: its type's portrait (made and registered when
    // there is none yet) moves to the view's anchor and loads the picture. The others keep what they have.
    void SetData(const std::vector<BuildItemView*>& views);
    // A new portrait, not registered, at the view's anchor with the picture; nothing for an empty address.
    AttackerView* SetAttackerFromUrl(BuildItemView* view, const std::string& url);
    // The building was repaired: its portrait, if any, goes.
    void HandleFix(const std::string& type);
    // Every child of the layout goes, and the registry is emptied.
    void Clear();

    // The portrait registered for a building type, or null.
    AttackerView* ViewOf(const std::string& type) const;

private:
    AttackerView* Create(BuildItemView* view);

    std::map<std::string, Engine::Ref<AttackerView>> views_;
};

}  // namespace Tovu::Covel
