#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/text/TextSprite.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "server/models/CovelsMapConfig.h"
#include "server/models/DailyIncomeConfig.h"

namespace Tovu::Covel {

// The view over a covel the player has just finished: what the covel now earns per hour, a ribbon with its
// title for a super covel, the bear that waves after a moment, and the two controls of the moment (move on
// to the next covel, brag about it), which the build screen wires.
class CovelCompleteController : public Engine::Behaviour {
public:
    static constexpr const char* kBearTrigger = "para";
    // The marker of the authored earning format that the hourly income replaces.
    static constexpr const char* kValueMarker = "{0}";

    // ---- Set with the view.
    Engine::Ref<Engine::Animator> bearAnimator;
    // Seconds after the view is given its covel until the bear waves (real time).
    float bearDelay = 0.8f;
    // The earning message; its label's text is the authored format, "{0}" standing for the hourly income.
    Engine::Ref<Core::TextSprite> covelEarningMessage;
    std::shared_ptr<User::CovelsMapConfig> mapConfig;
    std::shared_ptr<User::DailyIncomeConfig> dailyIncomeConfig;
    // The plain title, hidden for a super covel (whose ribbon carries the title instead).
    Engine::Ref<Engine::GameObject> covelIncomeTitle;
    Engine::Ref<Engine::Transform> ribbonRoot;
    std::string ribbonResourcePath = "covelRibbon";
    // Whether a covel is super and its title.
    std::shared_ptr<Services::ICovelService> covelService;
    Engine::Ref<Engine::Button> nextCovelButton;
    Engine::Ref<Engine::Button> bragButton;

    // Shows the covel at that map position (the one just finished).
    void SetData(int covelIndex);

    // The hourly income of the covel at that position: the map item's income times the daily income's
    // multiplier, spread over the hours of the daily income's period (not spread for a period of 0 hours),
    // truncated. 0 without a daily income or outside the map.
    std::int64_t HourlyIncome(int covelIndex) const;

    // The ribbon made for a super covel; null otherwise.
    Engine::GameObject* ribbon() const { return ribbon_.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowEarning(int covelIndex);
    void ShowRibbon(int covelIndex);

    std::string earningFormat_;
    Engine::Ref<Engine::GameObject> ribbon_;
};

}  // namespace Tovu::Covel
