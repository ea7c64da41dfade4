/*
 * Plays whole attacks on a built AttackingLayout and checks what comes out of them and when. Start
 * calls Execute and hooks its promise; Run then steps fixed frames and advances the clock, and
 * Sample looks at the scene after each one for new explosions, the shield's first appearance and
 * levels written to the building. Sounds, haptics and screen shakes arrive through recorders that
 * the fixture wires in. A test sets the building's data first, then calls Start, then Run, and
 * compares the records with expected times and counts.
 */
#include "covel/attacking/AttackingLayout.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/shake/ScreenShakeData.h"
#include "covel/attacking/AttackingLayoutBuilder.h"
#include "covel/views/BuildItemView.h"
#include "engine/base/Exception.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

constexpr float kFrame = Engine::EngineHarness::kFrame;
// A routine resumes in the frame after the one its wait ended in: a flight may land a frame or two late.
constexpr float kLatency = 3 * kFrame;

// Every play and stop asked for, by id.
class SoundLog final : public Audio::ISoundService {
public:
    std::vector<std::string> played;
    std::vector<std::string> stopped;

    int Plays(const std::string& id) const {
        int n = 0;
        for (const std::string& p : played) {
            n += p == id ? 1 : 0;
        }
        return n;
    }
    Engine::AudioSource* Play(const std::string& soundId, float, float, bool, float) override {
        played.push_back(soundId);
        return nullptr;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>&, float, float, bool, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string& soundId, float) override { stopped.push_back(soundId); }
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}
};

class HapticsLog final : public Haptics::IHapticsService {
public:
    std::vector<std::string> impacts;
    void HeavyImpact() override { impacts.emplace_back("heavy"); }
    void MediumImpact() override { impacts.emplace_back("medium"); }
    void LightImpact() override { impacts.emplace_back("light"); }
};

// The scale is global, so the old one is put back on leaving the test, also after a failed ASSERT.
class ScopedTimeScale {
public:
    explicit ScopedTimeScale(float scale) : previous_(Engine::Time::timeScale()) {
        Engine::Time::set_timeScale(scale);
    }
    ~ScopedTimeScale() { Engine::Time::set_timeScale(previous_); }
    ScopedTimeScale(const ScopedTimeScale&) = delete;
    ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

private:
    float previous_;
};

// One explosion as Sample first saw it, timed on the test's clock. The parent may be destroyed
// later, so it is for comparing only.
struct Boom {
    double at = 0;
    Engine::Vec3 scale;
    Engine::Transform* parent = nullptr;
};

struct Level {
    double at = 0;
    int progress = 0;
};

// What the player sees and feels, frame by frame, from the call of Execute on.
class AttackingLayoutTest : public ::testing::Test {
protected:
    // Marks a progress that has already been read. It has to be a value no building is given here,
    // and 0 is a real level.
    static constexpr int kUnseen = -99;

    AttackingLayoutTest() {
        h.scene();
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
        // The pointer form of any_cast gives null for another payload, so only screen shakes are
        // counted.
        shakeEvent->RegisterListener([this](const std::any& a) {
            if (const auto* data = std::any_cast<UI::ScreenShakeData>(&a)) {
                shakes.push_back(data->amount);
            }
        });
        AttackingLayoutWiring wiring{shakeEvent, sounds, haptics};
        layout = BuildAttackingLayout(canvas->transform(), wiring);
        Engine::GameObject* building = Engine::GameObject::CreateUI("House", canvas->transform());
        building->rectTransform()->set_anchoredPosition(Engine::Vec2(60, 120));
        view = building->AddComponent<BuildItemView>();
        h.RunFrames(2);
    }

    static Data::BuildingData Building(int progress) {
        Data::BuildingData data;
        data.type = "house";
        data.progress = progress;
        data.maxProgress = 5;
        return data;
    }

    // newProgress is the level reported after the attack; the level before it comes from the view,
    // through SetData.
    AttackLayoutData Outcome(bool super, bool blocked, const std::string& blockType, int newProgress) {
        AttackLayoutData data;
        data.targetItem = view;
        data.isSuperAttack = super;
        data.isBlocked = blocked;
        data.blockType = blockType;
        data.targetBuildingData = Building(newProgress);
        data.targetBuildingData.isDamaged = true;
        return data;
    }

    // Execute has to run before the mark is written, because it takes the starting level from the
    // view: BombScheduleTest expects 3 in originalProgress, not -99. The callback is attached
    // before the first frame.
    void Start(AttackLayoutData data) {
        promise = layout->Execute(std::move(data));
        promise.Then([this] {
            ++resolutions;
            resolvedAt = now;
            // Looked at inside the callback, since a later frame turns the trigger into the Exit
            // state.
            exitOnResolve =
                layout->cannonAnimator() != nullptr && layout->cannonAnimator()->IsTriggerSet("exit");
        });
        // Each SetData of the building writes a level over the mark.
        view->Data.progress = kUnseen;
    }

    // Frames of fixed length, with a look at the screen after each.
    void Run(double seconds) {
        // Rounding up gives any positive time at least one frame; 2.2 frames' worth runs 3. Tests
        // pass a target time minus now to reach a fixed point on the clock, and a remainder of
        // zero or less runs nothing.
        const int frames = static_cast<int>(std::ceil(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // The time at the end of the frame, which is when what the frame did shows.
            now += kFrame;
            h.Tick(kFrame);
            Sample();
        }
    }

    void Sample() {
        // A written level is noted and the mark put back, so writing the same level again still
        // counts: SuperAtLevelOne expects {0, 0, 0}. Two writes within one frame would show as
        // one, the later.
        if (view && view->Data.progress != kUnseen) {
            levels.push_back({now, view->Data.progress});
            view->Data.progress = kUnseen;
        }
        if (layout && layout->shield && shieldAt < 0) {
            shieldAt = now;
        }
        for (Engine::Transform* target : Targets()) {
            for (int i = 0; i < target->childCount(); ++i) {
                Engine::GameObject* child = target->GetChild(i)->gameObject();
                // An explosion may stay for several frames. insert reports true only for an
                // instance id not met before, so each is noted once, with the scale it had when
                // first seen.
                if (child->name() == "Boom" && seen.insert(child->GetInstanceID()).second) {
                    booms.push_back({now, child->transform()->localScale(), target});
                }
            }
        }
    }

    // The building's target is looked up by name on every call because it is not there all the
    // time. The null checks let Run go on after a test has destroyed the layout.
    std::vector<Engine::Transform*> Targets() const {
        std::vector<Engine::Transform*> out;
        if (layout && layout->superDefenseBombTarget) {
            out.push_back(layout->superDefenseBombTarget.Get());
        }
        if (view) {
            if (Engine::Transform* t = view->transform()->Find(AttackingLayout::BombTargetName)) {
                out.push_back(t);
            }
        }
        return out;
    }

    std::vector<int> Progresses() const {
        std::vector<int> out;
        for (const Level& l : levels) {
            out.push_back(l.progress);
        }
        return out;
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    std::shared_ptr<Core::Events::GameEventArg> shakeEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();
    std::shared_ptr<HapticsLog> haptics = std::make_shared<HapticsLog>();
    AttackingLayout* layout = nullptr;
    BuildItemView* view = nullptr;

    Engine::Promise<> promise;
    double now = 0;
    int resolutions = 0;
    double resolvedAt = -1;
    bool exitOnResolve = false;
    double shieldAt = -1;
    std::vector<Level> levels;
    std::vector<Boom> booms;
    std::set<int> seen;
    std::vector<float> shakes;
};

// The hit comes at 4.69 s, the shield 0.3 s before it at 4.39 and the defender 0.833 s before it
// at 3.857. The expected times of the later tests rest on these.
TEST(BombAnimationDataTest, TheDerivedTimesFollowTheDefaults) {
    const BombAnimationData data;
    EXPECT_NEAR(data.TimeUntilHit(), 4.69f, 1e-5f);
    EXPECT_NEAR(data.TimeUntilShield(), 4.39f, 1e-5f);
    EXPECT_NEAR(data.TimeUntilDefenderShow(), 4.69f - 0.833f, 1e-5f);
    EXPECT_FLOAT_EQ(data.ExplosionScale(0), 0.9f);
    EXPECT_FLOAT_EQ(data.ExplosionScale(1), 1.2f);
    EXPECT_FLOAT_EQ(data.ExplosionScale(2), 1.4f);
    // Out of the table: its nearest entry, never a read past it.
    EXPECT_FLOAT_EQ(data.ExplosionScale(3), 1.4f);
    EXPECT_FLOAT_EQ(data.ExplosionScale(-1), 0.9f);
}

TEST(BombAnimationDataTest, ReadsFromItsJsonAsset) {
    Engine::EngineHarness h;
    // The type has to be registered before Load, which takes the asset's path without the .json
    // ending.
    BombAnimationData::RegisterAssetType();
    h.resources->Add("Attack/BombAnimation.json", R"({"$type": "BombAnimationData",
        "upMoveData": {"ease": "OutQuad", "animTime": 1.0},
        "downMoveData": {"animTime": 0.5, "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        "stayUpTime": 1.0, "cannonFireTime": 0.2, "multipleExplosionsScale": [1, 2, 3]})");
    auto data = BombAnimationData::Load("Attack/BombAnimation");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->upMoveData.ease, Engine::Ease::OutQuad);
    EXPECT_EQ(data->downMoveData.ease, Engine::Ease::Unset);
    EXPECT_EQ(data->downMoveData.curve.length(), 2);
    // Firing 0.2, rising 1.0, hanging 1.0 and falling 0.5 add up to 2.7 s.
    EXPECT_NEAR(data->TimeUntilHit(), 0.2f + 1.0f + 1.0f + 0.5f, 1e-5f);
    // The asset does not give this value, so the default has to survive the reading.
    EXPECT_FLOAT_EQ(data->gapBetweenBombs, 0.5f);
    EXPECT_FLOAT_EQ(data->ExplosionScale(2), 3.f);
}

// One outcome and what must follow from it. The cases fill it by position, so a new field needs a
// value at the same place in each of them. name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct ScheduleCase {
    const char* name;
    bool super;
    bool blocked;
    const char* blockType;
    int startProgress;
    int serverProgress;
    // Levels in the order written, one for each bomb that hits the building, counted down from
    // startProgress.
    std::vector<int> levels;
    std::vector<std::string> impacts;
    // In a super attack the scale follows the bomb's place, not the number of explosions so far:
    // when the shield takes the first of three, the others still use 1.2 and 1.4. A single bomb
    // has scale 1, not the table's 0.9.
    std::vector<float> boomScales;
    bool onDefenceTarget;
    int explosionSounds;
    // Only the final bomb of a super attack has this sound, in place of the ordinary one.
    int lastExplosionSounds;
    // One for a shield, however many bombs follow, but one for each bomb in a super defence.
    int blockSounds;
    int shakes;
};

// GoogleTest finds this by the argument's type and prints the name in place of raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class BombScheduleTest : public AttackingLayoutTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(BombScheduleTest, PlaysTheBombsOfTheOutcome) {
    const ScheduleCase& c = GetParam();
    view->SetData(Building(c.startProgress), true);
    Start(Outcome(c.super, c.blocked, c.blockType, c.serverProgress));
    // The third bomb hits at 4.69 + 2 x 0.5 = 5.69 s, so 9 s leaves room for every case to end.
    Run(9);

    const int bombs = c.super ? 3 : 1;
    EXPECT_EQ(layout->bombsNumber, bombs);
    EXPECT_EQ(layout->originalProgress, c.startProgress);
    EXPECT_EQ(Progresses(), c.levels);
    EXPECT_EQ(haptics->impacts, c.impacts);
    ASSERT_EQ(booms.size(), c.boomScales.size());
    for (std::size_t i = 0; i < booms.size(); ++i) {
        SCOPED_TRACE(i);
        // Only x is read without its sign, so an explosion mirrored left to right passes and one
        // upside down does not.
        EXPECT_NEAR(std::fabs(booms[i].scale.x), c.boomScales[i], 1e-4f);
        EXPECT_NEAR(booms[i].scale.y, c.boomScales[i], 1e-4f);
        EXPECT_EQ(booms[i].parent == layout->superDefenseBombTarget.Get(), c.onDefenceTarget);
    }
    EXPECT_EQ(sounds->Plays(AttackingLayout::FlyingUpSound), bombs);
    EXPECT_EQ(sounds->Plays(AttackingLayout::FlyingDownSound), bombs);
    EXPECT_EQ(sounds->Plays(AttackingLayout::ExplosionSound), c.explosionSounds);
    EXPECT_EQ(sounds->Plays(AttackingLayout::LastExplosionSound), c.lastExplosionSounds);
    EXPECT_EQ(sounds->Plays(AttackingLayout::ShieldBlocksSound), c.blockSounds);
    EXPECT_EQ(static_cast<int>(shakes.size()), c.shakes);
    if (c.lastExplosionSounds > 0) {
        ASSERT_FALSE(shakes.empty());
        EXPECT_FLOAT_EQ(shakes.back(), layout->lastBombHitShakeEffect->data.amount);
    }
    EXPECT_EQ(resolutions, 1);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// A super attack takes one level per bomb: from 3, three bombs write 2, 1 and 0, though the
// reported level is 2. From 1 the count stops at 0 but is still written each time. A shield takes
// the first bomb alone, leaving two hits in a super attack and none in an ordinary one. Super
// defence draws all three explosions on its own target, with no level, haptic or shake.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BombScheduleTest,
    ::testing::Values(
        ScheduleCase{"Ordinary", false, false, "", 3, 2, {2}, {"medium"}, {1.f}, false, 1, 0, 0, 1},
        ScheduleCase{"Super",
                     true,
                     false,
                     "",
                     3,
                     2,
                     {2, 1, 0},
                     {"medium", "medium", "heavy"},
                     {0.9f, 1.2f, 1.4f},
                     false,
                     2,
                     1,
                     0,
                     3},
        ScheduleCase{"SuperWithShield",
                     true,
                     true,
                     AttackBlockType::BlockTypeShield,
                     3,
                     2,
                     {2, 1},
                     {"medium", "heavy"},
                     {1.2f, 1.4f},
                     false,
                     1,
                     1,
                     1,
                     2},
        ScheduleCase{"SuperDefence",
                     true,
                     true,
                     AttackBlockType::BlockTypeSuperDefense,
                     3,
                     2,
                     {},
                     {},
                     {0.9f, 1.2f, 1.4f},
                     true,
                     0,
                     0,
                     3,
                     0},
        ScheduleCase{"SuperAtLevelOne",
                     true,
                     false,
                     "",
                     1,
                     0,
                     {0, 0, 0},
                     {"medium", "medium", "heavy"},
                     {0.9f, 1.2f, 1.4f},
                     false,
                     2,
                     1,
                     0,
                     3},
        ScheduleCase{"OrdinaryWithShield",
                     false,
                     true,
                     AttackBlockType::BlockTypeShield,
                     3,
                     2,
                     {},
                     {},
                     {},
                     false,
                     0,
                     0,
                     1,
                     0}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST_F(AttackingLayoutTest, TheFirstBombLandsAfterTheFlightAndTheBuildingShowsItAMomentLater) {
    view->SetData(Building(3), true);
    Start(Outcome(false, false, "", 2));
    Run(6);
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_GE(booms[0].at, 4.69 - 1e-6);
    EXPECT_LE(booms[0].at, 4.69 + kLatency);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NEAR(levels[0].at - booms[0].at, AttackingLayout::HitWaitTime, 2 * kFrame);
    // Half a frame of tolerance means the same frame: the promise resolves as the new level shows.
    EXPECT_NEAR(resolvedAt, levels[0].at, kFrame / 2);
}

TEST_F(AttackingLayoutTest, ABombFliesOutOfTheFrameHangsAndComesDownSmallerOverTheBuilding) {
    view->SetData(Building(3), true);
    Start(Outcome(false, false, "", 2));
    // The bomb is found by its parent: first the target above the screen, later the one on the
    // building. Its anchored y is thus the way still to go, from below -100 up to 0, then from
    // above 100 downwards.
    auto bombUnder = [](Engine::Transform* parent) -> Engine::RectTransform* {
        for (int i = 0; parent != nullptr && i < parent->childCount(); ++i) {
            if (parent->GetChild(i)->gameObject()->name() == "Bomb") {
                return parent->GetChild(i)->gameObject()->rectTransform();
            }
        }
        return nullptr;
    };
    Engine::Transform* up = layout->upBombTarget.Get();
    Run(0.1);
    EXPECT_EQ(bombUnder(up), nullptr) << "still in the cannon";
    EXPECT_TRUE(layout->cannonAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    // The cannon fires for 0.19 s, then the bomb climbs until 1.69, hangs until 3.19 and lands at
    // 4.69. The next stops come two frames after such a change.
    Run(0.19 + 2 * kFrame - now);
    Engine::RectTransform* bomb = bombUnder(up);
    ASSERT_NE(bomb, nullptr);
    EXPECT_LT(bomb->anchoredPosition().y, -100) << "on its way up from the cannon";
    const float scale = bomb->localScale().y;
    Run(0.19 + 1.5 + 2 * kFrame - now);
    // The same object moves from one target to the other, so the pointer is matched with a live
    // child before it is used again.
    ASSERT_EQ(bombUnder(up), bomb);
    EXPECT_NEAR(bomb->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(bomb->position().x, up->position().x, 1e-3f);
    Run(0.19 + 3.0 + 2 * kFrame - now);
    Engine::Transform* target = view->transform()->Find(AttackingLayout::BombTargetName);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(bombUnder(target), bomb) << "coming down onto the building";
    EXPECT_NEAR(bomb->localScale().y, scale * 0.75f, 1e-4f);
    EXPECT_NEAR(bomb->position().x, target->position().x, 1e-3f);
    EXPECT_GT(bomb->anchoredPosition().y, 100);
    EXPECT_TRUE(booms.empty());
    Run(4.69 + kLatency - now);
    EXPECT_EQ(bombUnder(target), nullptr) << "gone in its explosion";
    EXPECT_EQ(booms.size(), 1u);
}

TEST_F(AttackingLayoutTest, AnInactiveLayoutRefusesToPlay) {
    layout->gameObject()->SetActive(false);
    view->SetData(Building(3), true);
    // The refusal comes back as a rejected promise and must not leave the layout busy, or the next
    // attack would be refused too.
    Engine::Promise<> result = layout->Execute(Outcome(false, false, "", 2));
    EXPECT_TRUE(result.IsRejected());
    layout->gameObject()->SetActive(true);
    Start(Outcome(false, false, "", 2));
    Run(6);
    EXPECT_EQ(resolutions, 1);
}

TEST_F(AttackingLayoutTest, TheShieldComesUpJustBeforeTheFirstHitAndBreaksOnIt) {
    view->SetData(Building(3), true);
    Start(Outcome(true, true, AttackBlockType::BlockTypeShield, 2));
    // 4.3 s is just before the shield's 4.39, and the next stop at 4.6 lies between that and the
    // hit at 4.69.
    Run(4.3);
    EXPECT_LT(shieldAt, 0) << "no shield before its time";
    Run(0.3);
    ASSERT_GE(shieldAt, 0);
    EXPECT_NEAR(shieldAt, 4.39, 2 * kFrame);
    AttackShield* shield = layout->shield.Get();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(sounds->Plays(AttackingLayout::ShieldBlocksSound), 1);
    // It stands over the building and breaks on the first bomb, which leaves the building as it is.
    EXPECT_NEAR(shield->transform()->position().x, view->transform()->position().x, 1e-3f);
    EXPECT_NEAR(shield->transform()->position().y, view->transform()->position().y, 1e-3f);
    Run(4.69 + kLatency - now);
    // The first hit uses up the block, so the bombs after it reach the building.
    EXPECT_FALSE(layout->layoutData.isBlocked);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(booms.empty());
    Run(0.3);
    ASSERT_TRUE(layout->shield);
    EXPECT_TRUE(layout->shield->animator->GetCurrentAnimatorStateInfo(0).IsName("Break"));
}

TEST_F(AttackingLayoutTest, UnderFastGameTimeTheShieldStillStandsUpToTakeTheFirstBomb) {
    // Its call counts real seconds, the bombs game seconds: at double speed the bomb comes first.
    ScopedTimeScale fast(2);
    view->SetData(Building(3), true);
    Start(Outcome(false, true, AttackBlockType::BlockTypeShield, 2));
    // The bomb now lands at 4.69 / 2 = 2.345 s, before the shield's call at 4.39 real seconds, so
    // the shield has to come up without waiting for it. By 6 s that call's time has passed too,
    // and a second block sound would betray a second shield.
    Run(3);
    ASSERT_GE(shieldAt, 0);
    EXPECT_LE(shieldAt, 4.69 / 2 + kLatency);
    EXPECT_EQ(sounds->Plays(AttackingLayout::ShieldBlocksSound), 1);
    EXPECT_EQ(resolutions, 1);
    Run(3);
    EXPECT_EQ(sounds->Plays(AttackingLayout::ShieldBlocksSound), 1) << "one shield only";
    EXPECT_TRUE(levels.empty());
}

TEST_F(AttackingLayoutTest, TheDefenderEntersThenRaisesItsShieldForEachLaterBomb) {
    view->SetData(Building(3), true);
    Start(Outcome(true, true, AttackBlockType::BlockTypeSuperDefense, 2));
    // The defender has to exist before handlers can be attached, hence the two frames; its
    // entrance is due only at 3.857 s.
    Run(2 * kFrame);
    ASSERT_TRUE(layout->defenderAnimator);
    EXPECT_EQ(layout->defenderAnimator->transform()->parent(), layout->defenderHolder.Get());
    std::vector<std::pair<std::string, double>> moves;
    for (const char* event : {"DefenderEnter", "DefenderDefend"}) {
        // event changes with each pass and is captured by value; moves is captured by reference,
        // so it must outlive every Run that follows.
        layout->defenderAnimator->RegisterEventHandler(
            event, [&moves, this, event](const Engine::AnimationEvent&) { moves.emplace_back(event, now); });
    }
    Run(7);
    const double show = BombAnimationData().TimeUntilDefenderShow();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].first, "DefenderEnter");
    EXPECT_EQ(moves[1].first, "DefenderDefend");
    EXPECT_EQ(moves[2].first, "DefenderDefend");
    // The entrance comes at 3.857 s and the raised shields at 4.357 and 4.857, each 0.833 s ahead
    // of its bomb.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(moves[i].second, show + 0.5 * i - 1e-6);
        EXPECT_LE(moves[i].second, show + 0.5 * i + kLatency);
    }
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(haptics->impacts.empty());
    EXPECT_EQ(view->transform()->Find(AttackingLayout::BombTargetName), nullptr);
}

TEST_F(AttackingLayoutTest, ThePromiseResolvesOnceWithTheCannonLeaving) {
    view->SetData(Building(3), true);
    Start(Outcome(true, false, "", 2));
    // 5.5 s falls between the second hit at 5.19 and the third at 5.69.
    Run(5.5);
    EXPECT_EQ(resolutions, 0);
    EXPECT_TRUE(promise.IsPending());
    Run(3);
    EXPECT_EQ(resolutions, 1);
    EXPECT_TRUE(exitOnResolve);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(resolvedAt, levels.back().at, kFrame / 2);
    EXPECT_EQ(layout->activeBombsAmount, 0);
    Run(1);
    const auto state = layout->cannonAnimator()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Exit") || state.IsName("Gone"));
    EXPECT_EQ(resolutions, 1);
}

TEST_F(AttackingLayoutTest, BombsFiredFarApartStillEndTheAttackOnceAfterTheLast) {
    // A gap longer than a flight lets a bomb land before the next is fired.
    layout->bombAnimationData->gapBetweenBombs = 6;
    view->SetData(Building(3), true);
    Start(Outcome(true, false, "", 2));
    Run(7);
    EXPECT_EQ(levels.size(), 1u);
    EXPECT_EQ(resolutions, 0);
    Run(12);
    EXPECT_EQ(Progresses(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(resolutions, 1);
    EXPECT_EQ(booms.size(), 3u);
}

TEST_F(AttackingLayoutTest, DestroyedMidFlightItStopsEverything) {
    view->SetData(Building(3), true);
    Start(Outcome(true, true, AttackBlockType::BlockTypeShield, 2));
    Run(3);
    // At 3 s the first bomb hangs between its two moves, so the shield's delayed call may be the
    // only one running; either shows that there is something to stop.
    ASSERT_TRUE(Engine::Tweens::IsTweening(AttackingLayout::MoveToTargetTweenId) ||
                Engine::Tweens::IsTweening(AttackingLayout::CreateShieldTweenId));
    Engine::Destroy(layout->gameObject());
    // Run still calls Sample, which skips the layout only when this pointer is null.
    layout = nullptr;
    Run(kFrame);
    EXPECT_FALSE(Engine::Tweens::IsTweening(AttackingLayout::MoveToTargetTweenId));
    EXPECT_FALSE(Engine::Tweens::IsTweening(AttackingLayout::CreateShieldTweenId));
    // All five ids have to be stopped, played or not: at 3 s no explosion has sounded yet.
    for (const char* id : {AttackingLayout::FlyingUpSound, AttackingLayout::FlyingDownSound,
                           AttackingLayout::ShieldBlocksSound, AttackingLayout::ExplosionSound,
                           AttackingLayout::LastExplosionSound}) {
        EXPECT_NE(std::find(sounds->stopped.begin(), sounds->stopped.end(), id), sounds->stopped.end()) << id;
    }
    const std::size_t playedBefore = sounds->played.size();
    Run(8);
    EXPECT_EQ(sounds->played.size(), playedBefore);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(booms.empty());
    EXPECT_TRUE(haptics->impacts.empty());
    EXPECT_TRUE(shakes.empty());
    EXPECT_EQ(resolutions, 0);
    // The building outlives the layout, so a target left on it would stay in the scene.
    EXPECT_EQ(view->transform()->Find(AttackingLayout::BombTargetName), nullptr);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(AttackingLayoutTest, AMissingTargetIsAClearFailure) {
    struct Case {
        const char* name;
        bool withView;
        bool withData;
        const char* says;
    };
    const Case cases[] = {
        {"NoView", false, false, "no target building view"},
        {"NoData", true, false, "no building data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttackLayoutData data = Outcome(false, false, "", 2);
        if (!c.withView) {
            data.targetItem = nullptr;
        }
        // Both cases leave the building without data, so NoView also shows that a missing view is
        // reported first.
        view->Data = Data::BuildingData();
        Engine::Promise<> result = layout->Execute(data);
        ASSERT_TRUE(result.IsRejected());
        try {
            std::rethrow_exception(result.error());
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // levels is left out of the checks: Start has not written the mark here, so Sample may
        // take the blank data for a write.
        Run(6);
        EXPECT_TRUE(sounds->played.empty());
        EXPECT_TRUE(booms.empty());
    }
    // The layout is still free for a sound outcome.
    view->SetData(Building(2), true);
    Start(Outcome(false, false, "", 1));
    Run(6);
    EXPECT_EQ(resolutions, 1);
}

TEST_F(AttackingLayoutTest, TheTestSwitchReplacesTheKindOfAttack) {
    layout->attackDebugData = std::make_shared<AttackDebugData>();
    layout->attackDebugData->active = true;
    layout->attackDebugData->superAttack = true;
    layout->attackDebugData->superDefence = true;
    view->SetData(Building(3), true);
    Start(Outcome(false, false, "", 2));
    // Read before any frame runs, so Execute itself must have replaced the kind of attack.
    EXPECT_TRUE(layout->layoutData.isSuperAttack);
    EXPECT_TRUE(layout->layoutData.IsSuperDefence());
    Run(8);
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(booms.size(), 3u);
    EXPECT_EQ(resolutions, 1);
}

TEST_F(AttackingLayoutTest, ASecondAttackWhileOnePlaysIsRefused) {
    view->SetData(Building(3), true);
    Start(Outcome(false, false, "", 2));
    Run(1);
    // Refused 1 s into the first attack, which has to go on untouched to its one explosion and one
    // resolution.
    Engine::Promise<> second = layout->Execute(Outcome(false, false, "", 2));
    EXPECT_TRUE(second.IsRejected());
    Run(5);
    EXPECT_EQ(resolutions, 1);
    EXPECT_EQ(booms.size(), 1u);
}

}  // namespace
}  // namespace Tovu::Covel
