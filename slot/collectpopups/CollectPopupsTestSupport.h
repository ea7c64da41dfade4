/*
 * Gives each test a scene where collect popups are built from their real templates while the
 * rewards service behind them is a recorder. A call to claim, or to animate a row or an item, is
 * logged and answered with a promise, which the test settles by index to drive the popup's next
 * step. The fixture owns the recorder and registers it in the service locator before a popup
 * opens. Helpers then report how a show promise ended and what the scene and the log contain.
 */
#pragma once

// Test support for the collect popups (included only by test code): a rewards service that records what the
// popups ask of it and lets each test settle the claims and collect animations, and the popup scene with the
// collect popups' and the reward views' templates registered, the popups listed in the popup table, the back
// key routed to the popup service as the game flow does, and the game's logger writing to the console.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "slot/collectpopups/ClaimableRewardsPopup.h"
#include "slot/collectpopups/CollectPopupTemplates.h"
#include "slot/collectpopups/EconomyChangePopup.h"
#include "slot/collectpopups/SuperNewCovelRewards.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewardviews/GenericRewardsView.h"
#include "slot/rewardviews/RewardViewTemplates.h"

namespace Tovu::Rewards::Testing {

// Base and final quantity are set alike with a multiplier of 1, so Item("gold", 5000) holds 5000
// in both fields. Each call makes a new object, so two items with equal values still differ as
// pointers.
inline std::shared_ptr<RewardItem> Item(const std::string& type, std::int64_t quantity) {
    auto item = std::make_shared<RewardItem>();
    item->type = type;
    item->baseQuantity = quantity;
    item->quantity = quantity;
    item->multiplier = 1;
    return item;
}

// A rewards service that answers the claimable lookups from `claimable`, names the reward view templates,
// and records every claim, collect animation and raised bar. Claims and animations stay pending until the
// test settles them (`settleAnimations` resolves the animations at once instead).
class RecordingRewardsService final : public IRewardsService {
public:
    // One AnimateRewardLayer call. `done` shares its state with the promise the popup received, so
    // resolving it here tells the popup that its row has landed.
    struct LayerAnimation {
        Engine::Ref<UI::GenericRewardsView> row;
        bool useMask = true;
        Engine::Promise<> done;
    };
    // One AnimateRewardItem call. `source` is where the reward takes off; EconomyChangePopup
    // passes its own transform.
    struct ItemAnimation {
        std::shared_ptr<RewardItem> item;
        Engine::Ref<Engine::Transform> source;
        bool showAndHideTarget = false;
        Engine::Promise<> done;
    };

    // Fill this before opening a popup: EconomyChangePopup reads its row once, when it wakes, and
    // does not look again for later entries.
    std::vector<ClaimableRewards> claimable;
    // The token of every claim, in order, and its promise.
    std::vector<std::string> claims;
    // Runs parallel to `claims`: the same index in both belongs to the same claim, so a retry
    // after a failure is settled at index 1.
    std::vector<Engine::Promise<RewardItemList>> claimPromises;
    std::vector<LayerAnimation> layerAnimations;
    std::vector<ItemAnimation> itemAnimations;
    // Read at the moment an animation is requested, so switching it on leaves animations that are
    // already pending untouched.
    bool settleAnimations = false;
    // The view types of the row at each HighlightBars(row), and the items of each HighlightBars(items).
    std::vector<std::vector<std::string>> highlightedRows;
    std::vector<RewardItemList> highlightedItems;

    // The index counts claims from 0, and at() throws std::out_of_range if the popup has not sent
    // that many. The default list stands for a claim that grants nothing.
    void ResolveClaim(std::size_t index, const RewardItemList& granted = {}) const {
        claimPromises.at(index).Resolve(granted);
    }
    // The text travels as a std::runtime_error and WhatOf reads it back: FailClaim(1, "HTTP 500")
    // comes out as "HTTP 500" once EconomyChangePopup rejects with it.
    void FailClaim(std::size_t index, const std::string& why = "the server said no") const {
        claimPromises.at(index).Reject(std::make_exception_ptr(std::runtime_error(why)));
    }

    // Repeated and empty tokens are recorded like others, so an unwanted second claim shows up as
    // an extra entry in `claims`.
    Engine::Promise<RewardItemList> ClaimRewards(const std::string& claimToken) override {
        claims.push_back(claimToken);
        claimPromises.emplace_back();
        return claimPromises.back();
    }
    std::string GetClaimToken(const std::string& claimSource) const override {
        const ClaimableRewards* entry = Find(claimSource);
        return entry != nullptr ? entry->claimToken : std::string();
    }
    // No entry gives nullopt, while an entry without rewards gives an empty list.
    // EconomyChangePopup shows an empty row for both.
    std::optional<RewardItemList> GetRewardsForClaimSource(const std::string& claimSource) const override {
        const ClaimableRewards* entry = Find(claimSource);
        return entry != nullptr ? std::optional<RewardItemList>(entry->rewards) : std::nullopt;
    }
    // Collects every matching entry, where Find stops at the first: two entries for one source
    // give two tokens, in the order they were added.
    std::vector<std::string> GetAllClaimedTokens(const std::string& claimSource) const override {
        std::vector<std::string> tokens;
        for (const ClaimableRewards& entry : claimable) {
            if (entry.source == claimSource) {
                tokens.push_back(entry.claimToken);
            }
        }
        return tokens;
    }
    std::optional<ClaimableRewards> GetBySource(const std::string& claimSource) const override {
        const ClaimableRewards* entry = Find(claimSource);
        return entry != nullptr ? std::optional<ClaimableRewards>(*entry) : std::nullopt;
    }
    std::string GetRewardTemplate(const RewardItem& item, bool /*explode*/) const override {
        // Packs are recognised by their class before `type` is looked at. A packType other than
        // "large" or "medium" gets the small pack's view.
        if (const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(&item)) {
            return pack->packType == "large"    ? UI::RewardViewPaths::CardPackLarge
                   : pack->packType == "medium" ? UI::RewardViewPaths::CardPackMedium
                                                : UI::RewardViewPaths::CardPackSmall;
        }
        if (item.type == "gold") {
            return UI::RewardViewPaths::Gold;
        }
        if (item.type == "spins") {
            return UI::RewardViewPaths::Spin;
        }
        // Throws instead of returning an empty path, so a mistyped reward type cannot pass for a
        // template.
        throw std::invalid_argument("no view for " + item.type);
    }
    std::string GetRewardTemplate(RewardTemplateType kind) const override {
        return kind == RewardTemplateType::MultiPack ? UI::RewardViewPaths::MultiPack : "";
    }
    std::string GetResourcePathFromType(const std::string&) const override { return {}; }
    void PlayRewardSound(const std::string&) override {}

    Engine::Promise<> AnimateRewardLayer(UI::GenericRewardsView* rewardsLayer, bool useMask) override {
        // The record goes in before its promise is settled, and the caller gets a copy of the
        // stored promise, so test and popup act on the same one.
        layerAnimations.push_back({rewardsLayer, useMask, Engine::Promise<>()});
        if (settleAnimations) {
            layerAnimations.back().done.Resolve();
        }
        return layerAnimations.back().done;
    }
    // Not recorded and resolved from the start, so a caller that waits for it goes straight on.
    Engine::Promise<> AnimateRewardView(UI::RewardView*, bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> AnimateRewardItem(const std::shared_ptr<RewardItem>& rewardItem,
                                        Engine::Transform* source, bool showAndHideTarget) override {
        itemAnimations.push_back({rewardItem, source, showAndHideTarget, Engine::Promise<>()});
        if (settleAnimations) {
            itemAnimations.back().done.Resolve();
        }
        return itemAnimations.back().done;
    }
    void HighlightBars(UI::GenericRewardsView* rewardsLayer) override {
        std::vector<std::string> types;
        // Types are copied out as strings now, because the row's views may be gone by the time the
        // test looks. A dead view still takes a slot, which keeps the positions equal to those in
        // rewardViews.
        for (const auto& view : rewardsLayer->rewardViews) {
            types.push_back(view ? view->RewardType() : "<dead>");
        }
        highlightedRows.push_back(types);
    }
    void HighlightBars(const RewardItemList& rewardItems) override {
        highlightedItems.push_back(rewardItems);
    }
    void HideHighlightedBars() override {}
    RewardsTopBar* TopBar() override { return nullptr; }

private:
    // Returns the first entry for the source, or null. The pointer leads into `claimable` and is
    // valid only until that vector changes, so the callers copy what they need before they return.
    const ClaimableRewards* Find(const std::string& source) const {
        for (const ClaimableRewards& entry : claimable) {
            if (entry.source == source) {
                return &entry;
            }
        }
        return nullptr;
    }
};

// Routes the back key to the popup service, as the game flow does.
class BackKeyRouter : public Engine::Behaviour {
public:
    // Must be set before the first Update that sees the back key, since it is used without a null
    // check.
    std::shared_ptr<Services::IPopupService> popups;

protected:
    void Update() override {
        if (Engine::Input::GetBackKeyDown()) {
            popups->HandleBackButton();
        }
    }
};

// The failure's own message.
inline std::string WhatOf(const std::exception_ptr& e) {
    // Rethrowing is the portable way to read an exception_ptr. The pointer must not be null, so
    // assert that first. Something thrown that is not a std::exception gives an empty string.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return {};
    }
}

// How a promise settled.
struct Seen {
    bool resolved = false;
    std::exception_ptr failure;
    bool settled() const { return resolved || failure != nullptr; }
};

// Both callbacks share ownership of the Seen, so it outlives the test's own pointer if need be.
// The Catch also counts as handling the rejection, which keeps an expected failure out of the
// fixture's `unhandled`.
inline std::shared_ptr<Seen> Watch(const Engine::Promise<>& p) {
    auto seen = std::make_shared<Seen>();
    p.Then([seen] { seen->resolved = true; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}

class CollectPopupsTest : public UI::Testing::PopupSceneTest {
protected:
    CollectPopupsTest() {
        UI::RegisterRewardViewTemplates();
        RegisterCollectPopupTemplates();
        // Each entry ties a popup type's full name to its template path. A new popup type needs an
        // entry here and a registered template; the Facebook link rewards need none, as they open
        // TapToCollectPopup.
        service->map->list.push_back(
            {UI::PopupType::Of<TapToCollectPopup>().fullName, CollectPopupPaths::TapToCollectPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<SuperNewCovelRewards>().fullName, CollectPopupPaths::SuperNewCovelRewards});
        service->map->list.push_back(
            {UI::PopupType::Of<ClaimableRewardsPopup>().fullName, CollectPopupPaths::ClaimableRewardsPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<EconomyChangePopup>().fullName, CollectPopupPaths::EconomyChangePopup});
        // Registered before a popup can wake, because EconomyChangePopup looks its service up in
        // OnAwake and cannot claim without it.
        Services::ServiceLocator::Current()->Register<IRewardsService>(rewards);
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sound);
        Engine::SceneManager::BuildScope build;
        // `popups` is assigned in the same statement that adds the router, before an Update can
        // use it.
        Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>()->popups = service;
        // A rejection that no handler took lands here as text, so a test can check that a popup
        // dropped no failure by expecting `unhandled` to be empty.
        Engine::Promise<>::UnhandledRejection().Add(
            [this](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
    }

    // The welcome bonus as the flow opens it.
    static TapToCollectData WelcomeBonus() {
        TapToCollectData data;
        data.claimableSource = "welcomeBonus";
        data.subtitle = "Tutorial Completed!";
        return data;
    }
    // The source must equal the one in WelcomeBonus, since lookups compare the strings. Call this
    // before showing that data, or the lookup finds no rewards.
    void OfferWelcomeBonus() {
        rewards->claimable.push_back({"token-1", {Item("gold", 25000), Item("spins", 25)}, "welcomeBonus"});
    }

    // The false opens the popup without the popup service's tint.
    Engine::Promise<> ShowTapToCollect(const TapToCollectData& data) {
        return service->CreateAndShowPopup<TapToCollectPopup, TapToCollectData>(data, false);
    }
    template <class T>
    T* Top() const {
        // Null if nothing is open or the last popup is of another type, so assert on the result
        // before using it. The cast accepts derived types: Top<TapToCollectPopup> also finds a
        // SuperNewCovelRewards.
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    void Tap(const TapToCollectPopup& popup) { Click(popup.touchArea.Get()); }
    static std::vector<std::string> Types(const UI::GenericRewardsView& row) {
        std::vector<std::string> types;
        for (const auto& view : row.rewardViews) {
            types.push_back(view ? view->RewardType() : "<dead>");
        }
        return types;
    }
    // Asks for activeInHierarchy because an active object under an inactive parent is still not on
    // screen.
    static bool Shows(const Engine::Component* c) {
        return c != nullptr && c->gameObject()->activeInHierarchy();
    }
    // Counts lines, not occurrences: a line that contains the text twice adds 1.
    int ErrorLinesContaining(const std::string& part) const {
        const std::vector<std::string> lines = capture.Console(Engine::LogType::Error);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    // The game's logger writing to the console, and a fresh service locator.
    Tovu::Testing::TestLogCapture capture;
    // Created before the constructor body registers it, so the test and the popups work on this
    // one instance.
    std::shared_ptr<RecordingRewardsService> rewards = std::make_shared<RecordingRewardsService>();
    std::shared_ptr<GFX::Testing::RecordingSoundService> sound =
        std::make_shared<GFX::Testing::RecordingSoundService>();
    std::vector<std::string> unhandled;
};

}  // namespace Tovu::Rewards::Testing
