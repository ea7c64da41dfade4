/*
 * Builds a row of reward views under its own transform: one view for each item that is not a card
 * pack, and one shared view for all the packs. Both Set forms lead to Build, which only refreshes
 * values when the new list has the same types in the same order, and otherwise clears the row and
 * makes, configures and fills new views. With a source, the finished layout is frozen and the
 * views fly in. The state kept between calls is data and rewardViews; items without a view stay in
 * data, so the two can differ in length.
 */
#include "slot/rewardviews/GenericRewardsView.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "server/data/RewardTypes.h"
#include "slot/rewardviews/DynamicPacksView.h"

namespace Tovu::UI {

using Core::Logger::TovuLogger;
using Rewards::RewardItemList;
using Rewards::RewardTypes;

namespace {

bool IsPack(const Rewards::RewardItem& item) {
    return item.type == RewardTypes::CardPack;
}

// Out of sight (and out of the layout) at once; gone at the end of the frame.
void Discard(Engine::GameObject& object) {
    object.SetActive(false);
    Engine::Destroy(&object);
}

}  // namespace

void GenericRewardsView::Awake() {
    if (!layoutGroup) {
        layoutGroup = GetComponent<Engine::LayoutGroup>();
    }
    // An early attempt only; FindService tries again at build time if this leaves the service
    // null.
    if (rewardsService == nullptr) {
        try {
            rewardsService = Services::ServiceLocator::TryGetS<Rewards::IRewardsService>();
        } catch (...) {
            TovuLogger::Error(std::current_exception());
        }
    }
}

Engine::Promise<> GenericRewardsView::Set(const RewardItemList& rewards,
                                          const std::vector<Engine::Ref<RewardView>>& sources) {
    return Build(rewards, sources, nullptr);
}

Engine::Promise<> GenericRewardsView::Set(const RewardItemList& rewards, Engine::Transform* from) {
    return Build(rewards, {}, from);
}

Engine::Promise<> GenericRewardsView::Build(const RewardItemList& rewards,
                                            const std::vector<Engine::Ref<RewardView>>& sources,
                                            Engine::Transform* from) {
    // The same reward types are already on screen, so only their values change. Sources and from
    // are ignored on this path, and nothing opens or flies.
    if (IsDataEqual(rewards)) {
        Refresh(rewards);
        return Engine::Promise<>::Resolved();
    }
    // Comes before Clear, so a missing service leaves the old row standing.
    if (!FindService()) {
        return Engine::Promise<>::Resolved();
    }
    Clear();
    // Must follow Clear, which empties data.
    data = rewards;
    // An earlier fly-in may have left the layout group switched off, and the new views need it for
    // their places.
    SetLayoutEnabled(true);

    // Sources are matched by reward type, not by item, so a single gold source holds back the
    // opening of every gold view.
    const auto sourceOf = [&sources](const std::string& type) {
        for (const Engine::Ref<RewardView>& source : sources) {
            if (const RewardView* view = source.Get(); view != nullptr && view->RewardType() == type) {
                return true;
            }
        }
        return false;
    };
    for (const auto& item : rewards) {
        if (item == nullptr || IsPack(*item)) {
            continue;
        }
        RewardView* view = CreateView(*item);
        // The item is left out of the row but stays in data; Refresh has to allow for that.
        if (view == nullptr) {
            continue;
        }
        rewardViews.emplace_back(view);
        // Theme, layout and number format are set before the item, so they are in place when the
        // view is filled.
        ApplySettings(*view);
        view->Set(item);
        if (sourceOf(item->type) || from != nullptr) {
            continue;  // it flies in instead
        }
        Open(*view);
    }
    // Made after the loop, so the pack view is last in rewardViews wherever the packs stand in the
    // list.
    if (RewardView* packs = CreatePackRewards(rewards);
        packs != nullptr && !sourceOf(RewardTypes::CardPack) && from == nullptr) {
        if (packs->isActiveAndEnabled()) {
            packs->AnimateCreate(useScaleAnimation);
        } else {
            packs->animateOnEnable = true;
        }
    }
    // Forces the layout now, so the views stand at their final places before the group is switched
    // off and the flights start.
    Engine::Canvas::ForceUpdateCanvases();

    if (from == nullptr && sources.empty()) {
        return Engine::Promise<>::Resolved();
    }
    // While enabled, the group could move the views back to their places in the middle of a
    // flight.
    SetLayoutEnabled(false);
    // The steps are functions, so building the list starts no flight; each one begins when the
    // sequence calls it.
    std::vector<std::function<Engine::Promise<>()>> steps;
    const std::shared_ptr<GFX::AnimationData> flight = externalSourceAnimationData;
    if (from != nullptr) {
        const Engine::Ref<Engine::Transform> at(from);
        for (const Engine::Ref<RewardView>& view : rewardViews) {
            // Captures references, not raw pointers, because a view may be destroyed before its
            // turn. Its step then resolves at once and the sequence goes on.
            steps.emplace_back([view, at, flight] {
                RewardView* target = view.Get();
                return target != nullptr ? target->AnimateFromLocation(at.Get(), flight)
                                         : Engine::Promise<>::Resolved();
            });
        }
    } else {
        // The order of the sources decides the order of flights: sources gold, spins over a row
        // spins, gold fly gold first.
        for (const Engine::Ref<RewardView>& source : sources) {
            const RewardView* origin = source.Get();
            if (origin == nullptr) {
                continue;
            }
            for (const Engine::Ref<RewardView>& view : rewardViews) {
                if (const RewardView* target = view.Get();
                    target != nullptr && target->RewardType() == origin->RewardType()) {
                    steps.emplace_back([view, source, flight] {
                        RewardView* into = view.Get();
                        return into != nullptr ? into->AnimateFromAnotherRewardView(source.Get(), flight)
                                               : Engine::Promise<>::Resolved();
                    });
                    // One flight per source, into the first view of its type.
                    break;
                }
            }
        }
    }
    // The failure is logged and handled here, so a caller waiting for the row still sees its
    // promise complete.
    return Engine::Promise<>::Sequence(std::move(steps)).Catch([](const std::exception_ptr& failure) {
        TovuLogger::Error(failure, "A reward view failed to fly in");
    });
}

void GenericRewardsView::Refresh(const RewardItemList& rewards) {
    data = rewards;
    RewardItemList packs;
    // Moves on only when a view matches. With items gold, X, spins and views gold, spins, X is
    // compared with the spins view and passed over, and spins then takes that view.
    std::size_t next = 0;
    for (const auto& item : rewards) {
        if (item == nullptr) {
            continue;
        }
        if (IsPack(*item)) {
            packs.push_back(item);
            continue;
        }
        // Items that have no view (left out when the row was built) have no view to pair with.
        if (next < rewardViews.size()) {
            RewardView* view = rewardViews[next].Get();
            // The multi-pack view is excluded because it takes the whole list of packs below, not
            // a single item.
            if (view != nullptr && dynamic_cast<DynamicPacksView*>(view) == nullptr &&
                view->RewardType() == item->type) {
                view->Set(item);
                ++next;
            }
        }
    }
    if (packs.empty()) {
        return;
    }
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        if (auto* multiPack = dynamic_cast<DynamicPacksView*>(view.Get())) {
            // Gets all packs at once, because its Set empties the slots and chooses the slot set
            // from the total.
            multiPack->Set(packs);
        }
    }
}

// Caches the service on success. On failure it logs and returns false, and the next build tries
// again.
bool GenericRewardsView::FindService() {
    if (rewardsService != nullptr) {
        return true;
    }
    try {
        rewardsService = Services::ServiceLocator::Require<Rewards::IRewardsService>("rewards service");
        return true;
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "The reward row cannot make its views");
        return false;
    }
}

// Returns null for an unknown type, an empty path, a failed instantiation or a template without a
// RewardView. The first three are logged, and the caller goes on with the remaining items.
RewardView* GenericRewardsView::CreateView(const Rewards::RewardItem& item) {
    std::string path;
    try {
        path = rewardsService->GetRewardTemplate(item, false);
    } catch (...) {
        TovuLogger::Warn("The reward type " + item.type + " has no reward view; it is left out of the row",
                         std::current_exception());
        return nullptr;
    }
    if (path.empty()) {
        TovuLogger::Error("No reward view template for the reward type " + item.type);
        return nullptr;
    }
    Engine::GameObject* made = nullptr;
    try {
        made = Engine::TemplateRegistry::Shared().Instantiate(path, transform());
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "The reward view " + path + " could not be made");
        return nullptr;
    }
    return made != nullptr ? made->GetComponent<RewardView>() : nullptr;
}

RewardView* GenericRewardsView::CreatePackRewards(const RewardItemList& rewards) {
    RewardItemList packs;
    for (const auto& item : rewards) {
        if (item != nullptr && IsPack(*item)) {
            packs.push_back(item);
        }
    }
    // A row without packs gets no multi-pack view, and this is not logged.
    if (packs.empty()) {
        return nullptr;
    }
    const std::string path = rewardsService->GetRewardTemplate(Rewards::RewardTemplateType::MultiPack);
    if (path.empty()) {
        TovuLogger::Error("No view template for the card packs of a reward row");
        return nullptr;
    }
    Engine::GameObject* made = nullptr;
    try {
        made = Engine::TemplateRegistry::Shared().Instantiate(path, transform());
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "The multi-pack view " + path + " could not be made");
        return nullptr;
    }
    auto* view = made != nullptr ? made->GetComponent<DynamicPacksView>() : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    // Handed over before Set, so the pack view uses the row's service and does not look up its
    // own.
    view->rewardsService = rewardsService;
    ApplySettings(*view);
    view->Set(packs);
    rewardViews.emplace_back(view);
    return view;
}

// An active view animates now. An inactive one stores the choice of scale animation and is marked
// to animate once it is enabled.
void GenericRewardsView::Open(RewardView& view) const {
    if (view.isActiveAndEnabled()) {
        view.AnimateCreate(useScaleAnimation);
    } else {
        view.set_UseScaleAnimation(useScaleAnimation);
        view.animateOnEnable = true;
    }
}

void GenericRewardsView::ApplySettings(RewardView& view) const {
    view.SetThemeAndLayout(layoutTheme, layoutType, activeEffects, offset, useShortNumberFormat);
}

void GenericRewardsView::SetLayoutEnabled(bool enabled) const {
    if (Engine::LayoutGroup* group = layoutGroup.Get()) {
        group->set_enabled(enabled);
    }
}

// Decides between refresh and rebuild by types and order only. Gold 5 to gold 9 counts as equal;
// gold, spins to spins, gold does not.
bool GenericRewardsView::IsDataEqual(const RewardItemList& items) const {
    // An empty row or empty data never counts as equal, so the first call and a call after Clear
    // both build.
    if (rewardViews.empty() || data.empty() || data.size() != items.size()) {
        return false;
    }
    // One destroyed or invisible view is enough to force a rebuild, since a refresh would only
    // fill in values and not bring it back.
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        if (const RewardView* shown = view.Get(); shown == nullptr || !shown->Visible()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (data[i] == nullptr || items[i] == nullptr || data[i]->type != items[i]->type) {
            return false;
        }
    }
    return true;
}

void GenericRewardsView::Clear() {
    data.clear();
    // Drops references to views destroyed elsewhere, because the loop below dereferences each one
    // without a check.
    std::erase_if(rewardViews, [](const Engine::Ref<RewardView>& view) { return !view.IsAlive(); });
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        // The try is inside the loop so that one failing view does not keep the others from being
        // removed.
        try {
            Discard(*view->gameObject());
        } catch (...) {
            TovuLogger::Warn("A reward view could not be removed", std::current_exception());
        }
    }
    rewardViews.clear();
    // Second pass for children that are not in rewardViews, such as an object made from a template
    // without a RewardView. Those discarded just above are still children until the frame ends,
    // hence the check for being destroyed.
    Engine::Transform* row = transform();
    for (int i = row->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = row->GetChild(i)->gameObject();
        if (!child->IsBeingDestroyed()) {
            Discard(*child);
        }
    }
}

Engine::Promise<> GenericRewardsView::DebugCreate(Engine::Transform* from) {
    // Empties data first, so the Set below cannot take the refresh path and the views are made
    // anew even for the same list.
    Clear();
    if (debugRewardsData == nullptr) {
        return Engine::Promise<>::Resolved();
    }
    // A given source wins over debugSource; with neither, the row opens in place.
    return Set(debugRewardsData->list, from != nullptr ? from : debugSource.Get());
}

// Destroyed views are skipped and the rest still get the settings, unlike in the two methods
// below, which stop at the first one.
void GenericRewardsView::OnLayoutTypeChange() {
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        if (RewardView* shown = view.Get()) {
            ApplySettings(*shown);
        }
    }
}

void GenericRewardsView::OnLayoutThemeChange() {
    if (rewardViews.empty()) {
        Engine::Console::Warning(kNoViews);
        return;
    }
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        RewardView* shown = view.Get();
        // Views ahead of the missing one already have the new theme; those after it keep the old
        // one.
        if (shown == nullptr) {
            Engine::Console::Warning(kMissingView);
            return;
        }
        ApplySettings(*shown);
    }
}

void GenericRewardsView::OnEffectToggleChange() {
    for (const Engine::Ref<RewardView>& view : rewardViews) {
        RewardView* shown = view.Get();
        if (shown == nullptr) {
            Engine::Console::Warning(kMissingView);
            return;
        }
        // Passes on the effects switch alone, so theme, layout and number format of the views stay
        // untouched.
        shown->ToggleEffects(activeEffects);
    }
}

}  // namespace Tovu::UI
