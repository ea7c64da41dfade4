/*
 * Tests building, missing paths, replacing and removal on a registry local to each test, so no
 * builder carries over through the shared one. The builders capture locals by reference, which
 * works because they are called only within the same test body.
 */
#include "engine/data/TemplateRegistry.h"

#include <gtest/gtest.h>

#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

// The scene types live above this layer; the registry only passes their pointers through, so stand-in
// addresses do for the test.
GameObject* FakeObject(int& slot) {
    // The result may only be compared, not dereferenced, as an int lies behind it.
    return reinterpret_cast<GameObject*>(&slot);
}
Transform* FakeTransform(int& slot) {
    return reinterpret_cast<Transform*>(&slot);
}

TEST(TemplateRegistryTest, InstantiateCallsTheBuilderWithTheParent) {
    TemplateRegistry registry;
    int object = 0;
    int parentSlot = 0;
    Transform* seenParent = nullptr;
    int calls = 0;
    registry.Register("Popups/Reward", [&](Transform* parent) {
        seenParent = parent;
        ++calls;
        return FakeObject(object);
    });
    EXPECT_TRUE(registry.Has("Popups/Reward"));
    EXPECT_EQ(registry.Instantiate("Popups/Reward", FakeTransform(parentSlot)), FakeObject(object));
    EXPECT_EQ(seenParent, FakeTransform(parentSlot));
    // Leaving out the parent must reach the builder as null; seenParent still holds the earlier
    // address, so the change shows.
    EXPECT_EQ(registry.Instantiate("Popups/Reward"), FakeObject(object));
    EXPECT_EQ(seenParent, nullptr);
    EXPECT_EQ(calls, 2);  // a new object each time
}

TEST(TemplateRegistryTest, MissingTemplateGivesNullWithAnError) {
    TemplateRegistry registry;
    RecordingConsoleSink log;
    EXPECT_FALSE(registry.Has("Nope"));
    EXPECT_EQ(registry.Instantiate("Nope"), nullptr);
    // ASSERT stops the test here, so the index below cannot read an empty vector.
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("Nope"), std::string::npos);
}

TEST(TemplateRegistryTest, ReplaceAndUnregister) {
    TemplateRegistry registry;
    int a = 0;
    int b = 0;
    registry.Register("T", [&](Transform*) { return FakeObject(a); });
    registry.Register("T", [&](Transform*) { return FakeObject(b); });
    EXPECT_EQ(registry.Instantiate("T"), FakeObject(b));
    registry.Unregister("T");
    EXPECT_FALSE(registry.Has("T"));
    // nullptr converts to an empty Builder, which Register refuses.
    EXPECT_THROW(registry.Register("T", nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace Tovu::Engine
