/*
 * Builds the shared ground of the reward view tests: item makers, an in-memory template table and
 * a fixture that puts service, templates and canvas in place before a test body runs. A test makes
 * a row with MakeRow, fills it through the row's Set, advances time with `h`, and reads the
 * outcome with Types, ViewAt, State and Logged. Exceptions that nobody handles are gathered in
 * `failures`, which tests expect to be empty at their end.
 */
#pragma once

// Test support for the reward views (included only by test code): an engine with a canvas, the reward view
// templates registered, a rewards service whose template table names them (the service itself, its claims
// unused), the game's logger writing to the harness's console, and reward items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "slot/rewards/RewardsService.h"
#include "slot/rewardviews/GenericRewardsView.h"
#include "slot/rewardviews/RewardViewTemplates.h"

namespace Tovu::UI::Testing {

// Base and final quantity are the same and the multiplier is 1, so the number a test passes is the
// number a view shows.
inline std::shared_ptr<Rewards::RewardItem> Item(const std::string& type, std::int64_t quantity) {
    auto item = std::make_shared<Rewards::RewardItem>();
    item->type = type;
    item->baseQuantity = quantity;
    item->quantity = quantity;
    item->multiplier = 1;
    return item;
}

// Returned as the base type, but the object stays a PackRewardItem, so code that casts down still
// finds the pack type.
inline std::shared_ptr<Rewards::RewardItem> Pack(const std::string& packType, std::int64_t count) {
    auto pack = std::make_shared<Collectibles::PackRewardItem>();
    pack->type = "cardPack";
    pack->packType = packType;
    pack->baseQuantity = count;
    pack->quantity = count;
    return pack;
}

// The letter is the token's id; the quantity is fixed at one.
inline std::shared_ptr<Rewards::RewardItem> Token(const std::string& letter) {
    auto token = std::make_shared<Collectibles::TokenRewardItem>();
    token->type = "token";
    token->tokenId = letter;
    token->baseQuantity = 1;
    token->quantity = 1;
    return token;
}

// The template table of the reward views, every kind at its registered path.
inline std::shared_ptr<Rewards::RewardsTypeToTemplateMap> ViewTable() {
    using Kind = Rewards::RewardTemplateType;
    // Written out in code, so tests that use it need no resource files.
    auto table = std::make_shared<Rewards::RewardsTypeToTemplateMap>();
    table->map = {{Kind::Gold, RewardViewPaths::Gold},
                  {Kind::Spin, RewardViewPaths::Spin},
                  {Kind::Token, RewardViewPaths::Token},
                  {Kind::CardPackLarge, RewardViewPaths::CardPackLarge},
                  {Kind::CardPackMedium, RewardViewPaths::CardPackMedium},
                  {Kind::CardPackSmall, RewardViewPaths::CardPackSmall},
                  {Kind::MultiPack, RewardViewPaths::MultiPack}};
    return table;
}

// Members are set up in the order they are declared and torn down in reverse, so the engine
// harness exists before everything else here and goes last.
class RewardViewsTest : public ::testing::Test {
protected:
    RewardViewsTest() {
        rewards->typeToTemplateMap = ViewTable();
        // A row looks for the service when it wakes, so this has to happen before a test calls
        // MakeRow. The locator gets the same object as `rewards`, not a copy.
        Services::ServiceLocator::Current()->Register<Rewards::IRewardsService>(rewards);
        RegisterRewardViewTemplates();
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }

    // A row of 540 x 220 on the canvas.
    GenericRewardsView* MakeRow(RewardLayoutType layout = RewardLayoutType::Horizontal) {
        Engine::SceneManager::BuildScope build;
        return CreateRewardsRow("Row", canvas->transform(), Engine::Vec2(540, 220), layout);
    }
    // Gives null for an index past the end, for a destroyed view and for a view of another class,
    // so a test can assert on the result.
    template <class T>
    static T* ViewAt(GenericRewardsView& row, std::size_t index) {
        return index < row.rewardViews.size() ? dynamic_cast<T*>(row.rewardViews[index].Get()) : nullptr;
    }
    static std::vector<std::string> Types(const GenericRewardsView& row) {
        std::vector<std::string> types;
        for (const auto& view : row.rewardViews) {
            // A destroyed view keeps its place in the list, so the positions of the others still
            // match the row.
            types.push_back(view ? view->RewardType() : "<dead>");
        }
        return types;
    }
    // The current state of the view's animator, without its layer ("open", "shown").
    static std::string State(const RewardView& view) {
        // Cuts at the last dot: a full name such as "Base.open" gives "open". A name without a dot
        // is returned whole, and a view without an animator gives an empty string.
        const std::string full = view.animator ? view.animator->GetCurrentStateName(0) : std::string();
        const auto dot = full.rfind('.');
        return dot == std::string::npos ? full : full.substr(dot + 1);
    }
    // Looks for the part anywhere in a line, but only among the lines of the given log type.
    bool Logged(Engine::LogType type, const std::string& part) const {
        const std::vector<std::string> lines = capture.Console(type);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    Engine::EngineHarness h;
    // The game's logger writing to the console, and a fresh service locator.
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<Rewards::RewardsService> rewards = std::make_shared<Rewards::RewardsService>();
    Engine::Canvas* canvas = nullptr;
    // Declared before the subscription that writes to it, so the handler is disconnected before
    // this vector is destroyed.
    std::vector<std::string> failures;

private:
    // Each entry reads "where: description", so a failed check on `failures` can tell where the
    // exception surfaced.
    Engine::ScopedSubscription<const std::exception_ptr&, const std::string&> failuresHeard_{
        Engine::Console::UnhandledException(), [this](const std::exception_ptr& e, const std::string& where) {
            failures.push_back(where + ": " + Engine::DescribeException(e));
        }};
};

}  // namespace Tovu::UI::Testing
