/*
 * Checks the skeleton loader from JSON text to finished object. One good file is parsed directly
 * to see how values, defaults and sorting come out, then loaded by path to see that one path gives
 * one object. A table of broken files is run through a parameterised test that compares the member
 * path and problem text of each JsonParseError. The last test follows such an error through the
 * AssetDatabase, where it becomes a null result and one log line.
 */
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

// Three lists are written out of their final order: "arm" before its parent "root", "top" with
// order 2 before "low" with none, and the event at 0.5 before the one at 0.1. The first test reads
// items by index, so adding or moving an entry here shifts what it checks.
constexpr const char* kGood = R"({"$type": "SkeletonData",
  "bones": [{"name": "arm", "parent": "root", "x": 10, "rotation": 30, "scaleX": 2},
            {"name": "root"}],
  "attachments": [{"name": "top", "bone": "arm", "sprite": "Pics/A", "width": 4, "height": 2, "order": 2},
                  {"name": "low", "bone": "root", "width": 1, "height": 1, "color": {"r": 1, "g": 0, "b": 0, "a": 0.5}}],
  "clips": [{"name": "wave",
             "bones": [{"bone": "arm", "rotation": [{"time": 0, "value": 0}, {"time": 0.75, "value": 90, "step": true}]}],
             "attachments": [{"attachment": "top", "visible": [{"time": 0.25, "visible": false}],
                              "sprite": [{"time": 0.5, "sprite": "Pics/B"}]}],
             "events": [{"time": 0.5, "name": "late"}, {"time": 0.1, "name": "early", "text": "x", "int": 3}]},
            {"name": "long", "duration": 2}]})";

TEST(SkeletonDataTest, ReadsBonesAttachmentsAndClips) {
    auto data = SkeletonData::FromJsonText(kGood);
    ASSERT_EQ(data->bones().size(), 2u);
    const auto& arm = data->bones()[0];
    // bones() keeps file order, so the parent index points at "root" in second place, even though
    // "root" is posed first.
    EXPECT_EQ(arm.parent, 1);
    EXPECT_EQ(arm.position, Vec2(10, 0));
    EXPECT_FLOAT_EQ(arm.rotation, 30);
    EXPECT_EQ(arm.scale, Vec2(2, 1));
    // A parent written after its child is still posed first.
    EXPECT_EQ(data->updateOrder(), (std::vector<int>{1, 0}));
    // Attachments come in draw order.
    ASSERT_EQ(data->attachments().size(), 2u);
    // "low" gives no order and keeps the default 0, which sorts it ahead of "top" with 2.
    EXPECT_EQ(data->attachments()[0].name, "low");
    EXPECT_EQ(data->attachments()[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(data->attachments()[1].sprite, "Pics/A");
    EXPECT_EQ(data->attachments()[1].size, Vec2(4, 2));

    // The latest time in this clip is the rotation key at 0.75; the visibility key at 0.25, the
    // sprite key at 0.5 and the events at 0.1 and 0.5 come earlier.
    const auto& wave = data->clips()[0];
    // Without a duration a clip lasts until its last key or event.
    EXPECT_FLOAT_EQ(wave.duration, 0.75f);
    ASSERT_EQ(wave.bones.size(), 1u);
    EXPECT_TRUE(wave.bones[0].rotation[1].step);
    EXPECT_EQ(wave.bones[0].rotation[1].value.x, 90);
    // Index 0 is the clip's first timeline, not the skeleton's first attachment: "top", which it
    // changes, sits at index 1 after sorting.
    EXPECT_EQ(wave.attachments[0].sprite[0].sprite, "Pics/B");
    EXPECT_FALSE(wave.attachments[0].visible[0].visible);
    // Events in time order, with their payloads.
    ASSERT_EQ(wave.events.size(), 2u);
    EXPECT_EQ(wave.events[0].name, "early");
    EXPECT_EQ(wave.events[0].text, "x");
    EXPECT_EQ(wave.events[0].intValue, 3);
    EXPECT_FLOAT_EQ(data->clips()[1].duration, 2);
    EXPECT_EQ(data->FindClip("long"), 1);
    EXPECT_EQ(data->FindClip("nope"), -1);
}

TEST(SkeletonDataTest, LoadsThroughTheAssetDatabaseOnePerPath) {
    EngineHarness h;
    // The harness has to exist before Load, since it installs this provider. Files are added with
    // ".json", while Load takes the path without it.
    h.resources->Add("Skeletons/Hero.skeleton.json", kGood);
    auto first = SkeletonData::Load("Skeletons/Hero.skeleton");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Hero.skeleton");
    // Comparing shared pointers compares addresses, so an equal copy parsed a second time would
    // fail here.
    EXPECT_EQ(SkeletonData::Load("Skeletons/Hero.skeleton"), first);
}

// Joins the copies with commas and leaves none at the end, as JSON demands: "{}" three times gives
// "{},{},{}". The caller adds the brackets.
std::string Repeated(const std::string& item, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += (i ? "," : "") + item;
    }
    return out;
}

// `what` appears in failure messages and also becomes the test's name, so no two rows may end up
// alike once their spaces are replaced.
struct BadFile {
    const char* what;
    std::string json;
    const char* path;     // the member the error names
    const char* problem;  // a part of the problem text
};

class SkeletonDataRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(SkeletonDataRejects, WithAnErrorNamingTheItem) {
    const BadFile& bad = GetParam();
    try {
        SkeletonData::FromJsonText(bad.json);
        FAIL() << bad.what << " loaded";
    } catch (const JsonParseError& e) {
        // The path has to match exactly, index included, while the problem only has to contain the
        // given part, so the wording around it can change.
        EXPECT_EQ(e.path(), bad.path) << bad.what;
        EXPECT_NE(e.problem().find(bad.problem), std::string::npos) << bad.what << ": " << e.problem();
    }
}

// Holds the member without outer braces, so that a case can put "{" before it and its own members
// and "}" after. These bones are valid, which leaves the attachments or clips as the reason for
// the error.
const std::string kTwoBones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";

// The rows also fix where and when an error is raised. 257 empty bones are reported on "bones",
// not on a missing name, so the count is checked before the items. An event past the end is
// reported on the clip's duration, and a cycle on its first bone in the file. 1e300 is finite as a
// double but too large for a float. Limit rows build their input from the constants but spell the
// number in the expected text, so a changed limit needs both updated.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SkeletonDataRejects,
    ::testing::Values(
        BadFile{"no bones", R"({"bones": []})", "bones", "at least one bone"},
        BadFile{"an unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})", "bones[0].parent",
                "bone \"a\" names an unknown parent \"ghost\""},
        BadFile{"a cycle",
                R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
                "bones[1].parent", "bone \"a\" is its own ancestor"},
        BadFile{"its own parent", R"({"bones": [{"name": "a", "parent": "a"}]})", "bones[0].parent",
                "own ancestor"},
        BadFile{"two bones of one name", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name",
                "second bone named \"a\""},
        BadFile{"a bone without a name", R"({"bones": [{"x": 1}]})", "bones[0].name", "needs a name"},
        BadFile{"a number that is not finite", R"({"bones": [{"name": "a", "x": 1e300}]})", "bones[0].x",
                "finite"},
        BadFile{"an attachment on an unknown bone",
                "{" + kTwoBones + R"(, "attachments": [{"name": "p", "bone": "leg"}]})",
                "attachments[0].bone", "attachment \"p\" names an unknown bone \"leg\""},
        BadFile{"a negative size",
                "{" + kTwoBones + R"(, "attachments": [{"name": "p", "bone": "arm", "width": -1}]})",
                "attachments[0].width", "negative size"},
        BadFile{
            "keys out of time order",
            "{" + kTwoBones +
                R"(, "clips": [{"name": "c", "bones": [{"bone": "arm", "position": [{"time": 0.5}, {"time": 0.2}]}]}]})",
            "clips[0].bones[0].position[1].time", "time order"},
        BadFile{"a key without a time",
                "{" + kTwoBones +
                    R"(, "clips": [{"name": "c", "bones": [{"bone": "arm", "scale": [{"x": 1}]}]}]})",
                "clips[0].bones[0].scale[0].time", "needs a time"},
        BadFile{"a negative duration", "{" + kTwoBones + R"(, "clips": [{"name": "c", "duration": -1}]})",
                "clips[0].duration", "clip \"c\" has a duration that is negative"},
        BadFile{"keys after the end",
                "{" + kTwoBones +
                    R"(, "clips": [{"name": "c", "duration": 1, "events": [{"time": 2, "name": "e"}]}]})",
                "clips[0].duration", "after its end"},
        BadFile{"a clip keying an unknown bone",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "bones": [{"bone": "leg"}]}]})",
                "clips[0].bones[0].bone", "clip \"c\" keys an unknown bone \"leg\""},
        BadFile{"a clip keying an unknown attachment",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "attachments": [{"attachment": "p"}]}]})",
                "clips[0].attachments[0].attachment", "unknown attachment \"p\""},
        BadFile{"two clips of one name", "{" + kTwoBones + R"(, "clips": [{"name": "c"}, {"name": "c"}]})",
                "clips[1].name", "second clip named \"c\""},
        BadFile{"an event without a name",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "events": [{"time": 0}]}]})",
                "clips[0].events[0].name", "needs a name"},
        BadFile{"a member of the wrong type", R"({"bones": [{"name": "a", "rotation": "left"}]})",
                "bones[0].rotation", ""},
        BadFile{"too many bones", "{\"bones\": [" + Repeated("{}", SkeletonData::kMaxBones + 1) + "]}",
                "bones", "more than the 256 allowed"},
        BadFile{"too many keys on a track",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "bones": [{"bone": "arm", "rotation": [)" +
                    Repeated(R"({"time": 0})", SkeletonData::kMaxKeysPerTrack + 1) + "]}]}]}",
                "clips[0].bones[0].rotation", "more than the 4096 allowed"},
        BadFile{"too many bone tracks in a clip",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "bones": [)" +
                    Repeated(R"({"bone": "arm"})", SkeletonData::kMaxBones + 1) + "]}]}",
                "clips[0].bones", "257 bone tracks"},
        BadFile{"too many events in a clip",
                "{" + kTwoBones + R"(, "clips": [{"name": "c", "events": [)" +
                    Repeated(R"({"time": 0, "name": "e"})", SkeletonData::kMaxEventsPerClip + 1) + "]}]}",
                "clips[0].events", "more than the 1024 allowed"},
        BadFile{"a name too long", "{\"bones\": [{\"name\": \"" + std::string(300, 'n') + "\"}]}",
                "bones[0].name", "longer than 256"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // GoogleTest wants plain letters, digits and underscores in these names, so "a cycle"
            // becomes "a_cycle". The cast is needed because isalnum is undefined for a negative
            // char.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(SkeletonDataTest, AFileThatFailsLeavesNothingLoadedAndTheErrorNamesTheAsset) {
    EngineHarness h;
    h.resources->Add("Skeletons/Bad.json",
                     R"({"$type": "SkeletonData", "bones": [{"name": "a", "parent": "ghost"}]})");
    // Unlike FromJsonText, Load does not let the parse error out; the caller sees null and the
    // details go to the log.
    EXPECT_EQ(SkeletonData::Load("Skeletons/Bad"), nullptr);
    EXPECT_FALSE(AssetDatabase::Shared().IsLoaded("Skeletons/Bad"));
    const auto errors = h.log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Skeletons/Bad"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bones[0].parent"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ghost"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Tovu::Engine
