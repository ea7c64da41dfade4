#pragma once

#include <cstdint>
#include <memory>

#include "core/popups/PromisePopup.h"
#include "core/variables/VarType.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server/auth/LoginMethod.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// Offers a player already signed in some other way (its data: that method) to connect with Facebook, showing
// the spins that connecting pays. Answers Facebook from its button; a close keeps the method it was given.
class AreYouSureFacebookOnlyPopup : public Core::PromisePopup<Login::LoginMethod, Login::LoginMethod> {
public:
    Engine::Ref<Engine::Button> fbConnect;
    // The rewards promised for connecting with Facebook; the state manager fills it from the login reply.
    std::shared_ptr<Core::VarType<Rewards::RewardItemList>> connectRewardModel;
    // Optional: shows "+" and the spins of connecting.
    Engine::Ref<Engine::Text> rewardText;
    Login::LoginMethod previousMethod = Login::LoginMethod::Guest;

    void Answer(Login::LoginMethod method) { Resolve(method); }

    // The base quantity of the first "spins" reward among the promised ones; 0 when there is none.
    static std::int64_t SpinsRewards(const Rewards::RewardItemList& rewards);

protected:
    void OnAwake() override;
    void HandlePopupData(const Login::LoginMethod& data) override;
    void ClosePopupRequested() override;
};

}  // namespace Tovu::Social
