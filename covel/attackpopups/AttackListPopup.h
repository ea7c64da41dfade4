#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/popups/PromisePopup.h"
#include "covel/attackpopups/TargetAttackRow.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "server/data/ExternalUserData.h"

namespace Tovu::Covel {

// The list of players the player may attack: one row per player in the given order, then (when the
// template has one) a row that invites friends. Picking a row resolves the popup with that row's uid; closing
// it resolves with none.
class AttackListPopup
    : public Core::PromisePopup<std::vector<User::ExternalUserData>, std::optional<std::string>> {
public:
    // Makes one object tree under the parent and gives back its root.
    using RowBuilder = std::function<Engine::GameObject*(Engine::Transform* parent)>;

    // ---- Set by the template builder.
    // Where the rows go; its children are removed when the popup wakes.
    Engine::Ref<Engine::RectTransform> content;
    // Builds one row; its root carries a TargetAttackRow.
    RowBuilder rowTemplate;
    // Builds the last row that invites friends; empty: no such row.
    RowBuilder inviteRow;
    // A debugging aid that would repeat rows; every list sets it back to 0 so each player gives one row.
    int debugExtraRowCount = 0;

    // The rows of the current list, in order (the invite row is not one of them).
    const std::vector<Engine::Ref<TargetAttackRow>>& rows() const { return rows_; }

protected:
    void OnAwake() override;
    void HandlePopupData(const std::vector<User::ExternalUserData>& data) override;
    void ClosePopupRequested() override;

private:
    std::vector<Engine::Ref<TargetAttackRow>> rows_;

    void RowSelected(const std::string& uid);
};

}  // namespace Tovu::Covel
