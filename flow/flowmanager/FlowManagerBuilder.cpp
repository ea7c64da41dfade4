/*
 * Puts a FlowManager on the given root and turns whatever is raised on three shared channels into
 * calls on it. Payloads arrive type-erased, so the attack and loot handlers unpack them by type
 * and drop a payload that doesn't match. All three handlers capture the same Ref to the manager
 * and test it before use.
 */
#include "flow/flowmanager/FlowManagerBuilder.h"

#include <any>
#include <memory>

#include "core/events/ChannelBinding.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "engine/base/Ref.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::Managers {

using ArgBinding = Core::Events::ChannelBinding<Core::Events::GameEventArg>;
using EventBinding = Core::Events::ChannelBinding<Core::Events::GameEvent>;
using Services::SharedAssets;

FlowManager* BuildFlowManager(Engine::GameObject* root, const FlowManagerWiring& wiring) {
    auto* flow = root->AddComponent<FlowManager>();
    flow->ftueEnabled = wiring.ftueEnabled;
    flow->ftueManager = wiring.tutorial;
    flow->notificationInitializer = wiring.notificationInitializer;
    flow->covelStoriesEnabled = wiring.covelStoriesEnabled;
    Engine::Ref<FlowManager> self(flow);

    auto* attacks = root->AddComponent<ArgBinding>();
    attacks->channel = SharedAssets::EventArg(SharedAssets::AttackEvent);
    attacks->handler = [self](const std::any& payload) {
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing, so a mismatch ends here quietly.
        if (const auto* data = std::any_cast<Covel::AttackData>(&payload); data && self) {
            self->RequestAttack(*data);
        }
    };
    auto* loots = root->AddComponent<ArgBinding>();
    loots->channel = SharedAssets::EventArg(SharedAssets::LootEvent);
    loots->handler = [self](const std::any& payload) {
        using Action = std::shared_ptr<Services::API::Response::ActionResponse>;
        // The match is on the exact stored type: a shared_ptr to LootActionResponse put straight
        // into the payload would be dropped, so a sender has to wrap it as a pointer to the base
        // ActionResponse.
        const auto* action = std::any_cast<Action>(&payload);
        if (action == nullptr || !self) {
            return;
        }
        // Casting an empty pointer gives an empty pointer, so a null action takes neither branch
        // and requests nothing.
        if (const auto loot = std::dynamic_pointer_cast<Covel::LootActionResponse>(*action)) {
            self->RequestLoot(*loot);
        } else if (*action) {
            // A loot record read without its loot fields still opens the feature (and so ends the spin).
            Covel::LootActionResponse plain;
            // Only the base part is assigned; the loot fields keep the values they were
            // constructed with.
            static_cast<Services::API::Response::ActionResponse&>(plain) = **action;
            self->RequestLoot(plain);
        }
    };
    auto* restarts = root->AddComponent<EventBinding>();
    restarts->channel = SharedAssets::Event(SharedAssets::RestartEvent);
    restarts->handler = [self] {
        if (self) {
            self->Restart();
        }
    };
    return flow;
}

}  // namespace Tovu::Managers
