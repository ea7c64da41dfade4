/*
 * Exercises label styles from resource file to label and back. The fixture builds one label whose
 * font, size and colour differ from those of the helper's preset, so a value that was not copied
 * shows up. Resource files are added to the harness as JSON text and then loaded through the
 * shared asset database, which depends on the asset types being registered first. The tests cover
 * applying, capturing, font lookup, list lookup and the holder component.
 */
#include "core/text/TextPreset.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text/FontAsset.h"
#include "core/text/FontPresetHolder.h"
#include "core/text/TextAssetTypes.h"
#include "core/text/TextMaterial.h"
#include "core/text/TextPresetExtensions.h"
#include "core/text/TextPresetList.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core {
namespace {

using Engine::AssetDatabase;
using Engine::Color;
using Engine::LogType;
using Engine::Text;
using Engine::UiFactory;

// Gives each test a new harness, canvas and label. The harness is declared before the pointers to
// the objects made with it, and those pointers are not deleted here.
class TextPresetTest : public testing::Test {
protected:
    TextPresetTest() {
        // Runs for every test, which works because repeated registration changes nothing; the
        // loads below need the types known.
        RegisterTextAssetTypes();
        h.scene();
        canvas = UiFactory::CreateCanvas("Canvas");
        label = UiFactory::CreateText("Name", canvas->transform(), "Player", 30);
        label->set_font("DejaVuSans");
        // Three different channel values let a swapped channel show in the comparisons.
        label->set_color(Color(0.2f, 0.3f, 0.4f, 1));
    }

    // Builds a complete style with a visible value in every field. An empty font makes SetPreset
    // turn to the path; with both left empty there is nothing to load.
    std::shared_ptr<TextPreset> Preset(const std::string& font, const std::string& path = {}) {
        auto preset = std::make_shared<TextPreset>();
        preset->id = "Locked";
        preset->font = font;
        preset->fontResourcePath = path;
        preset->material = "Outline";
        preset->color = Color(1, 0, 0, 0.5f);
        preset->fontSize = 42;
        return preset;
    }
    void AddFontAsset(const std::string& path, const std::string& fontName) {
        // The file is stored with its extension, while presets and loads name it without:
        // "Fonts/Bold" is added as "Fonts/Bold.json".
        h.resources->Add(path + ".json", R"({"$type": "FontAsset", "fontName": ")" + fontName + R"("})");
    }
    std::string MaterialOf(const Text& text) {
        const auto* m = text.GetComponent<TextMaterial>();
        // A marker text keeps a label with no component apart from one whose material name is
        // empty.
        return m ? m->materialName : "<none>";
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    Text* label = nullptr;
};

// The path given here has no resource behind it, so the preset's own font name is the one that
// must reach the label.
TEST_F(TextPresetTest, SetPresetCopiesMaterialFontSizeAndColour) {
    auto preset = Preset("DejaVuSerif", "Fonts/NotUsed");
    TextPresetExtensions::SetPreset(*label, *preset);
    EXPECT_EQ(MaterialOf(*label), "Outline");
    EXPECT_EQ(label->font(), "DejaVuSerif");
    EXPECT_EQ(label->fontSize(), 42);
    EXPECT_EQ(label->color(), Color(1, 0, 0, 0.5f));
    // A preset that names its font does not go to the resources.
    EXPECT_FALSE(AssetDatabase::Shared().IsLoaded("Fonts/NotUsed"));

    // A second preset reuses the label's material holder.
    auto other = Preset("DejaVuSans");
    // An empty material is still written to the component, which stays on the object instead of
    // being removed.
    other->material = "";
    TextPresetExtensions::SetPreset(*label, *other);
    EXPECT_EQ(label->gameObject()->GetComponents<TextMaterial>().size(), 1u);
    EXPECT_EQ(MaterialOf(*label), "");
}

// The resolved name must arrive in both places: in the preset, where it is kept for later use, and
// on the label.
TEST_F(TextPresetTest, SetPresetLoadsAMissingFontFromItsResourcePath) {
    AddFontAsset("Fonts/Bold", "DejaVuSerif");
    auto preset = Preset("", "Fonts/Bold");
    TextPresetExtensions::SetPreset(*label, *preset);
    EXPECT_EQ(preset->font, "DejaVuSerif");
    EXPECT_EQ(label->font(), "DejaVuSerif");
}

// Covers both ways to end up without a font: no path at all, and a path with no asset behind it.
TEST_F(TextPresetTest, APresetWhoseFontDoesNotLoadGivesTheDefaultFont) {
    auto noPath = Preset("");
    TextPresetExtensions::SetPreset(*label, *noPath);
    EXPECT_EQ(label->font(), "");
    // Puts a real font back, so the empty name expected below has to come from the second
    // SetPreset and not from the first.
    label->set_font("DejaVuSans");
    auto missing = Preset("", "Fonts/Missing");
    TextPresetExtensions::SetPreset(*label, *missing);
    EXPECT_EQ(label->font(), "");
    EXPECT_EQ(missing->font, "");
    // A failed font load does not stop the rest of the style from being applied.
    EXPECT_EQ(label->fontSize(), 42);
}

// Captures a label, applies the capture to a second label and compares the two, so a field lost in
// either direction fails the test.
TEST_F(TextPresetTest, SetFromTextCapturesTheLabelAndRoundTrips) {
    label->gameObject()->AddComponent<TextMaterial>()->materialName = "Shadow";
    TextPreset captured;
    TextPresetExtensions::SetFromText(captured, *label);
    EXPECT_EQ(captured.material, "Shadow");
    EXPECT_EQ(captured.font, "DejaVuSans");
    EXPECT_EQ(captured.fontSize, 30);
    EXPECT_EQ(captured.color, Color(0.2f, 0.3f, 0.4f, 1));

    // Starts at size 12 with no material component, so the values checked below must come from the
    // captured preset.
    Text* other = UiFactory::CreateText("Other", canvas->transform(), "x", 12);
    TextPresetExtensions::SetPreset(*other, captured);
    EXPECT_EQ(MaterialOf(*other), "Shadow");
    EXPECT_EQ(other->font(), "DejaVuSans");
    EXPECT_EQ(other->fontSize(), 30);
    EXPECT_EQ(other->color(), label->color());

    // A label without a material holder has the font's own material.
    TextPresetExtensions::SetFromText(captured, *UiFactory::CreateText("Plain", canvas->transform(), ""));
    // The preset still held "Shadow" from the first capture, so this shows that a missing
    // component clears the old name.
    EXPECT_EQ(captured.material, "");
}

// The list holds two entries with the id "Locked", sizes 40 and 99, to pin down which one a lookup
// returns. The entry "Unlocked" leaves out most fields to show their defaults.
TEST_F(TextPresetTest, PresetListReadsFromResourcesAndFindsById) {
    h.resources->Add("Configs/TextPresets.json", R"({"$type": "TextPresetList", "items": [
        {"id": "Locked", "font": "DejaVuSans", "material": "Grey", "color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1},
         "fontSize": 40},
        {"id": "Unlocked", "fontResourcePath": "Fonts/Bold"},
        {"id": "Locked", "fontSize": 99}]})");
    auto list = AssetDatabase::Shared().Load<TextPresetList>("Configs/TextPresets");
    ASSERT_NE(list, nullptr);
    // Duplicate ids are all kept in the list; they matter only to the lookup.
    ASSERT_EQ(list->Count(), 3);
    auto locked = (*list)["Locked"];
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->fontSize, 40);  // the first with the id
    EXPECT_EQ(locked->material, "Grey");
    auto unlocked = (*list)["Unlocked"];
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->fontSize, 50);  // defaults for what the file leaves out
    EXPECT_EQ(unlocked->color, Color::White());
    EXPECT_EQ(unlocked->fontResourcePath, "Fonts/Bold");
    // Ids are matched by case, and an id that is not found gives null.
    EXPECT_EQ((*list)["locked"], nullptr);

    // A single preset is an asset of its own.
    h.resources->Add("Presets/Title.json", R"({"$type": "TextPreset", "id": "Title", "fontSize": 64})");
    auto title = AssetDatabase::Shared().Load<TextPreset>("Presets/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Id(), "Title");
    EXPECT_EQ(title->fontSize, 64);
    EXPECT_EQ(title->material, "");
}

// The holder must tolerate having no preset, and must work in both directions once it has one.
TEST_F(TextPresetTest, HolderPushesAndCapturesUnderTheObjectsName) {
    auto* holder = label->gameObject()->AddComponent<FontPresetHolder>();
    holder->LoadPresetToText();  // no preset: nothing
    holder->SetPresetFromText();
    // The label keeps its starting size after both calls without a preset.
    EXPECT_EQ(label->fontSize(), 30);

    holder->preset = Preset("DejaVuSerif");
    holder->LoadPresetToText();
    EXPECT_EQ(label->font(), "DejaVuSerif");
    label->set_fontSize(64);
    holder->SetPresetFromText();
    EXPECT_EQ(holder->preset->fontSize, 64);
    // The helper set the id to "Locked"; capturing replaced it with the name of the label's
    // object.
    EXPECT_EQ(holder->preset->id, "Name");
}

// Walks through the outcomes in turn: an asset is found, a well-formed path has no asset, the name
// is not a path, and the label is null.
TEST_F(TextPresetTest, LoadFontReloadsTheLabelsFontByResourcePath) {
    AddFontAsset("Fonts/Title", "DejaVuSerif");
    label->set_font("Fonts/Title");
    TextPresetExtensions::LoadFont(label);
    EXPECT_EQ(label->font(), "DejaVuSerif");

    // No asset at the font's name: the font stays.
    TextPresetExtensions::LoadFont(label);
    EXPECT_EQ(label->font(), "DejaVuSerif");

    // A font name that cannot be a resource path, or no label: nothing happens and nothing is reported.
    label->set_font("DejaVu Sans");
    // Emptied here so that the final check sees just the entries made by the two calls below.
    h.log.Clear();
    TextPresetExtensions::LoadFont(label);
    TextPresetExtensions::LoadFont(nullptr);
    EXPECT_EQ(label->font(), "DejaVu Sans");
    EXPECT_TRUE(h.log.entries().empty());
}

}  // namespace
}  // namespace Tovu::Core
