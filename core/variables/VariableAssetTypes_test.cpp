/*
 * Checks that registered types load from JSON resource files with their authored fields, that a
 * path yields one shared object, and that bad fields yield null, along with the run type a
 * SessionState works out. The loading tests use the fixture's own registry, in-memory files and
 * database. The exception is the last test, which goes through SessionState::Load and the shared
 * database, and so sets that up and empties it again itself.
 */
#include "core/variables/VariableAssetTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/IntRangeVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/SessionState.h"
#include "core/variables/StringVar.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"
#include "engine/device/Prefs.h"

namespace Tovu::Core {
namespace {

class VariableAssetTypesTest : public testing::Test {
protected:
    void SetUp() override {
        // Console and Prefs are reached through static calls, so their state would carry over
        // between tests; both are reset before and after each one.
        Engine::Console::Reset();
        Engine::Prefs::Reset();
        RegisterVariableAssetTypes(types_);
        files_->Add("Vars/Gold.json",
                    R"({"$type": "LongVar", "value": 0, "defaultValue": 500, "prefsKey": "gold"})");
        files_->Add("Vars/PendingActions.json", R"({"$type": "CounterVar", "maxValue": 3})");
        files_->Add("Vars/Range.json", R"({"$type": "IntRangeVar", "value": 2, "min": 1, "max": 5})");
        // A string where BoolVar expects a true or false, for the failing load below.
        files_->Add("Vars/Bad.json", R"({"$type": "BoolVar", "value": "yes"})");
        files_->Add("Vars/GuestName.json",
                    R"({"$type": "StringVar", "defaultValue": "Guest", "prefsKey": "guest"})");
    }
    void TearDown() override {
        Engine::Prefs::Reset();
        Engine::Console::Reset();
    }

    Engine::AssetTypeRegistry types_;
    std::shared_ptr<Engine::MemoryResourceProvider> files_ =
        std::make_shared<Engine::MemoryResourceProvider>();
    // Declared last because its initializer uses files_ and the address of types_, and members are
    // built in declaration order.
    Engine::AssetDatabase db_{files_, &types_};
};

TEST_F(VariableAssetTypesTest, AuthoredFieldsComeFromTheResourceFile) {
    auto gold = db_.Load<LongVar>("Vars/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->defaultValue, 500);
    EXPECT_EQ(gold->prefsKey, "gold");
    EXPECT_EQ(gold->name(), "Gold");

    auto pending = db_.Load<CounterVar>("Vars/PendingActions");
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->maxValue, 3);
    // The file gives no minimum, so this 0 is the class's own default.
    EXPECT_EQ(pending->minValue, 0);
    pending->Increase();
    pending->Increase();
    pending->Increase();
    pending->Increase();
    // Four increases against a maxValue of 3 end at 3: the counter stops at its limit.
    EXPECT_EQ(pending->value, 3);

    auto range = db_.Load<IntRangeVar>("Vars/Range");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->min, 1);
    EXPECT_EQ(range->max, 5);
    EXPECT_EQ(range->value, 2);
}

TEST_F(VariableAssetTypesTest, OneSharedObjectPerPath) {
    auto viewSide = db_.Load<LongVar>("Vars/Gold");
    auto serviceSide = db_.Load<LongVar>("Vars/Gold");
    // The pointers themselves are compared: both sides hold the same object, which is why a
    // notification sent through one handle reaches a listener added through the other.
    ASSERT_EQ(viewSide, serviceSide);
    std::int64_t seen = 0;
    viewSide->Updated.Add([&](std::int64_t v) { seen = v; });
    serviceSide->SetAndNotify(1200);
    EXPECT_EQ(seen, 1200);
}

TEST_F(VariableAssetTypesTest, LoadedAssetReadsItsStoredValueUnderItsAuthoredKey) {
    auto name = db_.Load<StringVar>("Vars/GuestName");
    ASSERT_NE(name, nullptr);
    // SetUp cleared Prefs, so nothing is stored under "guest" yet; Load reports false and the
    // value is the authored default.
    EXPECT_FALSE(name->Load());
    EXPECT_EQ(name->value, "Guest");
    name->value = "Ann";
    name->Save();
    // The stored string is the whole asset as JSON, default and key included, and not just the
    // value.
    EXPECT_EQ(Engine::Prefs::GetString("guest"),
              R"({"value":"Ann","defaultValue":"Guest","prefsKey":"guest"})");
}

TEST_F(VariableAssetTypesTest, AResourceFileWithBadFieldsGivesNothing) {
    // The sink has to exist before the load, or the error logged by it would not be recorded.
    Engine::RecordingConsoleSink console;
    EXPECT_EQ(db_.Load<BoolVar>("Vars/Bad"), nullptr);
    EXPECT_EQ(console.Texts(Engine::LogType::Error).size(), 1u);
}

TEST_F(VariableAssetTypesTest, SessionStateRunTypes) {
    struct Case {
        int runCount;
        bool isRevive;
        const char* expected;
    };
    // The counts 1 and 2 sit on either side of the switch from "new" to "restart". The revive flag
    // wins over the count, shown at both 0 and 5.
    const Case cases[] = {{0, false, "new"},     {1, false, "new"},   {2, false, "restart"},
                          {7, false, "restart"}, {0, true, "revive"}, {5, true, "revive"}};
    for (const Case& c : cases) {
        SessionState state;
        state.runCount = c.runCount;
        state.isRevive = c.isRevive;
        EXPECT_EQ(state.startRunType(), c.expected) << c.runCount << (c.isRevive ? " revive" : "");
    }
}

TEST_F(VariableAssetTypesTest, SessionStateLoadsFromItsResourcePath) {
    auto& shared = Engine::AssetDatabase::Shared();
    // Without an argument this fills the shared registry; SetUp filled only the fixture's types_.
    RegisterVariableAssetTypes();
    const auto provider = std::make_shared<Engine::MemoryResourceProvider>();
    provider->Add(std::string(SessionState::PATH) + ".json",
                  R"({"$type": "SessionState", "runCount": 3, "isReload": true})");
    shared.Clear();
    shared.SetProvider(provider);
    auto state = SessionState::Load();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->runCount, 3);
    EXPECT_TRUE(state->isReload);
    EXPECT_EQ(state->startRunType(), "restart");
    // A second load gives back the same object, not a fresh copy read from the file.
    EXPECT_EQ(SessionState::Load(), state);
    // The shared database outlives this test, so its assets and the local provider are taken out
    // again for the tests that follow.
    shared.Clear();
    shared.SetProvider(nullptr);
}

}  // namespace
}  // namespace Tovu::Core
