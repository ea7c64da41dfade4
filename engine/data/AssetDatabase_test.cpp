/*
 * Tests loading, caching, registering and failure reporting on a database private to each test,
 * and asset references on the process-wide one. The fixture fills an in-memory provider with two
 * JSON assets, and tests add or overwrite files there to change what the next load finds. Recorded
 * console lines tell a missing asset, which gives a warning, from a broken one, which gives an
 * error. The reference tests must point the shared database at the fixture's files and undo that
 * afterwards.
 */
#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

#include "engine/data/AssetReference.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

class IntVar : public Object {
public:
    int value = 0;
    int defaultValue = 0;
    TOVU_JSON_RECORD(IntVar, (value), (defaultValue))
};

class FtueConfig : public Object {
public:
    float stepDelay = 1.f;
    std::vector<std::string> steps;
    TOVU_JSON_RECORD(FtueConfig, (stepDelay), (steps))
};

// Has no JSON mapping, so it can only come from a file loader.
class Blob : public Object {
public:
    std::string bytes;
};

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        types.Register<IntVar>("IntVar");
        types.Register<FtueConfig>("FtueConfig");
        files->Add("Configs/FtueConfig.json",
                   R"({"$type": "FtueConfig", "stepDelay": 0.5, "steps": ["a", "b"]})");
        files->Add("Vars/Gold.json", R"({"$type": "IntVar", "value": 10, "defaultValue": 5})");
    }

    // Declared before `db`, which keeps a plain pointer to it: members are destroyed in reverse
    // order, so the registry outlives the database.
    AssetTypeRegistry types;
    std::shared_ptr<MemoryResourceProvider> files = std::make_shared<MemoryResourceProvider>();
    AssetDatabase db{files, &types};
};

TEST_F(AssetDatabaseTest, LoadsAJsonAssetOfItsTypeWithItsFields) {
    auto config = db.Load<FtueConfig>("Configs/FtueConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->stepDelay, 0.5f);
    EXPECT_EQ(config->steps, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(config->name(), "FtueConfig");
}

TEST_F(AssetDatabaseTest, OneObjectPerPathForEveryLoad) {
    auto first = db.Load<IntVar>("Vars/Gold");
    ASSERT_NE(first, nullptr);
    // 99 exists only in memory. Seeing it after the second load rules out both the 10 of the first
    // file and the 1 of the changed one.
    first->value = 99;
    files->Add("Vars/Gold.json", R"({"$type": "IntVar", "value": 1})");  // a changed file is not read again
    auto second = db.Load<IntVar>("Vars/Gold");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->value, 99);
    EXPECT_EQ(db.Load("Vars/Gold"), std::static_pointer_cast<Object>(first));
}

TEST_F(AssetDatabaseTest, MissingPathGivesNullWithAWarning) {
    RecordingConsoleSink log;
    EXPECT_EQ(db.Load("Vars/Nothing"), nullptr);
    EXPECT_EQ(db.Load<IntVar>("Vars/Nothing"), nullptr);
    // One warning for each load: a miss is not remembered, so the second call searches again.
    EXPECT_EQ(log.Texts(LogType::Warning).size(), 2u);
    EXPECT_FALSE(db.IsLoaded("Vars/Nothing"));
}

TEST_F(AssetDatabaseTest, HasTellsAResourceFromNoneWithoutLoadingOrWarning) {
    RecordingConsoleSink log;
    EXPECT_TRUE(db.Has("Vars/Gold"));
    EXPECT_FALSE(db.IsLoaded("Vars/Gold"));
    EXPECT_FALSE(db.Has("Vars/Nothing"));
    // Has appends the extension itself, so this looks for "Vars/Gold.json.json".
    EXPECT_FALSE(db.Has("Vars/Gold.json")) << "paths name assets, not files";
    auto made = std::make_shared<IntVar>();
    db.Register("Vars/Made", made);
    EXPECT_TRUE(db.Has("Vars/Made"));
    EXPECT_TRUE(log.Texts(LogType::Warning).empty());
}

// Shared references go through the process-wide database.
class AssetReferenceTest : public AssetDatabaseTest {
protected:
    void SetUp() override {
        AssetDatabaseTest::SetUp();
        // The shared database creates assets through the shared registry, not the fixture's
        // `types`, so IntVar has to be registered there as well.
        AssetTypeRegistry::Shared().Register<IntVar>("IntVar");
        // Objects left by an earlier user of the shared database would otherwise be returned in
        // place of this fixture's files.
        AssetDatabase::Shared().Clear();
        AssetDatabase::Shared().SetProvider(files);
    }
    void TearDown() override {
        AssetDatabase::Shared().Clear();
        // Releases the fixture's provider, so later tests do not find its files. The IntVar
        // registration in the shared registry remains.
        AssetDatabase::Shared().SetProvider(nullptr);
    }
};

TEST_F(AssetReferenceTest, SharedTakesTheResourceElseMakesOneObjectForThePath) {
    auto gold = AssetReference::Shared<IntVar>("Vars/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->value, 10) << "the built-in resource, not a fresh object";
    auto made = AssetReference::Shared<IntVar>("Vars/Made");
    ASSERT_NE(made, nullptr);
    // The full path, because Shared names the object it makes after the path and Register does not
    // rename it. An asset loaded from a file would be called "Made".
    EXPECT_EQ(made->name(), "Vars/Made");
    EXPECT_EQ(AssetReference::Shared<IntVar>("Vars/Made"), made);
    EXPECT_EQ(AssetDatabase::Shared().Load<IntVar>("Vars/Made"), made);
    EXPECT_EQ(AssetReference::IfPresent<IntVar>("Vars/Never"), nullptr);
    // IfPresent must not create or file an object for a path that has none.
    EXPECT_FALSE(AssetDatabase::Shared().IsLoaded("Vars/Never"));
}

TEST_F(AssetReferenceTest, ReadFollowsAMemberPathAndRefusesAnythingButText) {
    // Covers text, null and a number; the member "missing" below is the absent case. Null and
    // absent both give a null pointer, and only the number throws.
    const JsonValue json = ParseJsonText(R"({"gold": "Vars/Gold", "none": null, "bad": 3})");
    auto gold = AssetReference::Read<IntVar>(json, "gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->value, 10);
    EXPECT_EQ(AssetReference::Read<IntVar>(json, "none"), nullptr);
    EXPECT_EQ(AssetReference::Read<IntVar>(json, "missing"), nullptr);
    EXPECT_THROW(AssetReference::Read<IntVar>(json, "bad"), JsonParseError);
}

TEST_F(AssetDatabaseTest, WrongTypeGivesNullWithAnErrorAndKeepsTheAsset) {
    RecordingConsoleSink log;
    EXPECT_EQ(db.Load<FtueConfig>("Vars/Gold"), nullptr);
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("IntVar"), std::string::npos) << log.Texts(LogType::Error)[0];
    // The typed Load stores the asset before it tries the cast, so a request for the wrong type
    // costs nothing to later callers who ask for the right one.
    EXPECT_NE(db.Load<IntVar>("Vars/Gold"), nullptr);
}

TEST_F(AssetDatabaseTest, BadFilesGiveNullWithAnError) {
    // Each file fails at a different step: parsing, finding "$type", looking the type up, and
    // reading a field. The two extra paths in the loop fail validation before any file is read,
    // which makes six errors in all.
    files->Add("Bad/NotJson.json", "{");
    files->Add("Bad/NoType.json", R"({"value": 1})");
    files->Add("Bad/UnknownType.json", R"({"$type": "Mystery"})");
    files->Add("Bad/WrongField.json", R"({"$type": "IntVar", "value": "ten"})");
    RecordingConsoleSink log;
    for (const char* path :
         {"Bad/NotJson", "Bad/NoType", "Bad/UnknownType", "Bad/WrongField", "../Vars/Gold", "/Vars/Gold"}) {
        EXPECT_EQ(db.Load(path), nullptr) << path;
    }
    const auto errors = log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 6u);
    // Errors come in loop order, so index 3 belongs to "Bad/WrongField". Its path does not contain
    // "value", so the match must come from the description of the failure.
    EXPECT_NE(errors[3].find("value"), std::string::npos) << errors[3];

    // A failed load is not remembered: a mended file loads.
    files->Add("Bad/NotJson.json", R"({"$type": "IntVar", "value": 3})");
    ASSERT_NE(db.Load<IntVar>("Bad/NotJson"), nullptr);
    EXPECT_EQ(db.Load<IntVar>("Bad/NotJson")->value, 3);
}

TEST_F(AssetDatabaseTest, RegisteredAssetsNeedNoFile) {
    auto made = std::make_shared<IntVar>();
    made->value = 4;
    db.Register("Code/Made", made);
    EXPECT_EQ(db.Load<IntVar>("Code/Made"), made);
    // Registering the same object again is accepted; the next line passes an equal but distinct
    // object, which is refused because identity is what counts.
    EXPECT_NO_THROW(db.Register("Code/Made", made));
    EXPECT_THROW(db.Register("Code/Made", std::make_shared<IntVar>()), InvalidOperationException);
    EXPECT_THROW(db.Register("../Made", made), ArgumentException);
    EXPECT_THROW(db.Register("Code/Null", nullptr), ArgumentNullException);

    auto loaded = db.Load<IntVar>("Vars/Gold");
    // A path filled by Load is taken just like one filled by Register, and the refused call leaves
    // the loaded object in place.
    EXPECT_THROW(db.Register("Vars/Gold", std::make_shared<IntVar>()), InvalidOperationException);
    EXPECT_EQ(db.Load<IntVar>("Vars/Gold"), loaded);
}

TEST_F(AssetDatabaseTest, OtherFileKindsGoThroughLoadersByExtension) {
    // Registered after `db` was built: the database reads the registry's loader list at each load,
    // so late additions count.
    types.RegisterFileLoader(".bin", [](const std::string& bytes, const std::string& path) {
        auto blob = std::make_shared<Blob>();
        blob->bytes = bytes + "@" + path;
        return blob;
    });
    files->Add("Sounds/Click.bin", "raw");
    auto blob = db.Load<Blob>("Sounds/Click");
    ASSERT_NE(blob, nullptr);
    // Shows both loader arguments: the file's bytes, and the path with its extension added.
    EXPECT_EQ(blob->bytes, "raw@Sounds/Click.bin");
    EXPECT_EQ(blob->name(), "Click");
    EXPECT_EQ(db.Load<Blob>("Sounds/Click"), blob);
}

TEST(AssetDatabaseSharedTest, WithoutAProviderEverythingIsMissing) {
    AssetTypeRegistry types;
    AssetDatabase db(nullptr, &types);
    RecordingConsoleSink log;
    EXPECT_EQ(db.Load("Anything"), nullptr);
    // Without a provider the load stops at a single warning and never reaches the registry.
    EXPECT_EQ(log.Texts(LogType::Warning).size(), 1u);
    EXPECT_EQ(&AssetDatabase::Shared(), &AssetDatabase::Shared());
}

}  // namespace
}  // namespace Tovu::Engine
