/*
 * Checks the layer list through its public calls: values counted from "Default", the step to the
 * next layer, and how SetLayers repairs a list. The list is process-wide state, so the fixture's
 * destructor puts it back for whatever test runs next.
 */
#include "engine/ui/SortingLayer.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

class SortingLayerTest : public ::testing::Test {
protected:
    ~SortingLayerTest() override { SortingLayer::Reset(); }
};

TEST_F(SortingLayerTest, ValuesCountFromDefault) {
    SortingLayer::SetLayers({"Background", "Default", "FTUE", "Effects", "Dialogs"});
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), -1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Dialogs"), 3);
    EXPECT_EQ(SortingLayer::NextLayerName("FTUE"), "Effects");
    EXPECT_EQ(SortingLayer::NextLayerName("Dialogs"), "Dialogs");
    // The unknown name stands for "Default" at index 1, so the answer is the entry at index 2.
    EXPECT_EQ(SortingLayer::NextLayerName("Unknown"), "FTUE");
}

TEST_F(SortingLayerTest, DefaultIsAlwaysThereAndRepeatsAreDropped) {
    SortingLayer::SetLayers({"Effects", "", "Effects", "Dialogs"});
    EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default", "Effects", "Dialogs"}));
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Dialogs"), 2);
}

}  // namespace
}  // namespace Tovu::Engine
