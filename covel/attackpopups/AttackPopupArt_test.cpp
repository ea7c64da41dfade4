/*
 * Builds the attack popups with real picture files and checks that their named parts have sprites.
 * ScopedPictures loads the files into the shared asset database when the fixture is constructed,
 * and the templates look them up as each popup is built. The pictures must therefore come first,
 * since a missing asset leaves a plain coloured box. Each popup is closed with the back button
 * before the next one opens. With TOVU_SNAPSHOT_DIR set, the rendered frames are also saved as PNG
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "covel/attackpopups/AttackPopupsTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Image.h"

namespace Tovu::Covel {
namespace {

namespace fs = std::filesystem;
using Names = AttackPopupNames;

// The game's own resources folder.
fs::path ResourcesDir() {
    // The path is a macro fixed at compile time, not an environment setting.
    return fs::path(TOVU_RESOURCES_DIR);
}

// While alive, the shared asset database holds the game's own pictures of these popups (read from the
// resources folder); afterwards it forgets them.
class ScopedPictures {
public:
    ScopedPictures() {
        const char* paths[] = {
            "Art/Popups/CollectPanel",
            "Art/Popups/Ribbon",
            "Art/Popups/Button",
            "Art/Icons/Coin",
            "Art/Icons/Shield",
            "Art/Buttons/Brag",
            "Art/Transitions/PlayerFrame",
            "Art/AttackPopups/BombBurst",
            "Art/AttackPopups/TripleBomb",
            "Art/AttackPopups/DefenderBear",
            "Art/AttackPopups/MultiplierBadge",
            "Art/AttackPopups/AmountPlate",
            "Art/AttackPopups/RowCard",
            "Art/AttackPopups/XpStar",
            "Art/AttackPopups/EmptyPlot",
        };
        // Drops whatever earlier tests left, so the sprites found later come from these files.
        Engine::AssetDatabase::Shared().Clear();
        for (const char* path : paths) {
            const fs::path file = ResourcesDir() / (std::string(path) + ".png");
            std::ifstream in(file, std::ios::binary);
            // A non-fatal check: an unreadable file fails the test with its path, and the loop
            // goes on to the others.
            EXPECT_TRUE(in.good()) << file;
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Registered without the .png, as that is the path the templates ask for.
            Engine::AssetDatabase::Shared().Register(
                path, Engine::ImageAssets::FromFile(std::move(bytes), Engine::ImageDecodeLimits{},
                                                    std::string(path) + ".png"));
        }
    }
    ~ScopedPictures() { Engine::AssetDatabase::Shared().Clear(); }
    // A copy's destructor would clear the shared database while the first object still counts on
    // it.
    ScopedPictures(const ScopedPictures&) = delete;
    ScopedPictures& operator=(const ScopedPictures&) = delete;
};

class AttackPopupArtTest : public Testing::AttackPopupsTest {
protected:
    // False both when the part is missing and when its image has no sprite.
    bool HasPicture(const Engine::Component* popup, const std::string& name) const {
        Engine::GameObject* part = Part(popup, name);
        Engine::Image* image = part != nullptr ? part->GetComponent<Engine::Image>() : nullptr;
        return image != nullptr && image->sprite() != nullptr;
    }

    // As a member it is ready before SetUp runs and clears the database after TearDown.
    ScopedPictures pictures;
};

// Every summary is drawn from pictures, not flat boxes: its panel, ribbon, picture, coin, badge and buttons.
// TOVU_SNAPSHOT_DIR, when set, keeps a picture of each for a look.
TEST_F(AttackPopupArtTest, TheSummariesAreDrawnFromTheirPictures) {
    struct Case {
        const char* name;
        // Hides the popup type, so four different instantiations fit in one table.
        std::function<Engine::Promise<>(const AttackSummaryPopupData&)> show;
        bool shield;
    };
    // T cannot be deduced from an argument, so it is named through operator() in the table below.
    const auto with = [this]<class T>() {
        return [this](const AttackSummaryPopupData& data) {
            return service->CreateAndShowPopup<T, AttackSummaryPopupData>(data);
        };
    };
    const std::vector<Case> cases = {
        {"RegularAttackSummaryPopup", with.operator()<RegularAttackSummaryPopup>(), false},
        {"SuperAttackSummaryPopup", with.operator()<SuperAttackSummaryPopup>(), false},
        {"BlockAttackSummaryPopup", with.operator()<BlockAttackSummaryPopup>(), true},
        {"SuperBlockAttackSummaryPopup", with.operator()<SuperBlockAttackSummaryPopup>(), true},
    };
    Engine::OffscreenRenderer offscreen(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = c.show(AttackSummaryPopupData("Bella", 3, 40000, 120000, c.shield, true));
        // Two seconds outlast the 0.3-second pop of the panel, so the snapshot shows it at full
        // size.
        h.RunFor(2.0);
        // The shared base type finds whichever of the four is open.
        auto* popup = Open<AttackSummaryPopup>();
        ASSERT_NE(popup, nullptr);
        for (const char* picture : {"Panel", "Ribbon", "Mascot", "Coin", "AmountPlate", Names::BetMultiplier,
                                    Names::CloseButton, Names::BragButton}) {
            EXPECT_TRUE(HasPicture(popup, picture)) << picture;
        }
        // Checks both ways: the shield is there for the blocked attacks and absent from the
        // others.
        EXPECT_EQ(HasPicture(popup, "Shield"), c.shield);
        offscreen.RenderFrame();
        if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
            offscreen.SavePng((fs::path(dir) / (std::string(c.name) + ".png")).string());
        }
        EXPECT_TRUE(service->HandleBackButton());
        h.Tick();
        EXPECT_TRUE(shown.IsResolved());
    }
}

TEST_F(AttackPopupArtTest, TheListsAndTheNoticesAreDrawnFromTheirPictures) {
    User::ExternalUserData player;
    player.uid = "u1";
    player.displayName = "Abe";
    player.experience = 1200;
    User::ExternalUserData random;
    random.uid = "RANDOM";
    Engine::OffscreenRenderer offscreen(540, 960);
    const auto snapshot = [&offscreen](const std::string& name) {
        offscreen.RenderFrame();
        if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
            offscreen.SavePng((fs::path(dir) / (name + ".png")).string());
        }
    };

    // The same player is listed twice; the list makes a row for each entry without looking for
    // duplicates.
    auto list = service->CreateAndShowPopup<RevengeListPopup, std::vector<User::ExternalUserData>,
                                            std::optional<std::string>>({random, player, player});
    h.RunFor(0.5);
    auto* revenge = Open<RevengeListPopup>();
    ASSERT_NE(revenge, nullptr);
    for (const char* picture : {"Panel", "Ribbon", "TargetRow", "ProfileImage", "XpStar"}) {
        EXPECT_TRUE(HasPicture(revenge, picture)) << picture;
    }
    EXPECT_TRUE(HasPicture(revenge, Names::TargetRowButton("RANDOM")));
    snapshot("RevengeListPopup");
    EXPECT_TRUE(service->HandleBackButton());
    h.Tick();

    auto notice = service->CreateAndShowPopup<NoTargetsPopup>();
    h.RunFor(0.5);
    auto* noTargets = Open<NoTargetsPopup>();
    ASSERT_NE(noTargets, nullptr);
    EXPECT_TRUE(HasPicture(noTargets, "Icon"));
    EXPECT_TRUE(HasPicture(noTargets, Names::CloseButton));
    snapshot("NoTargetsPopup");
    EXPECT_TRUE(service->HandleBackButton());
    h.Tick();
    EXPECT_TRUE(notice.IsResolved());
}

}  // namespace
}  // namespace Tovu::Covel
