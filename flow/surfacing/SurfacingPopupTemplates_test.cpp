/*
 * Checks the surfaced popups' templates from both ends: that the shipped table leads each listed
 * popup type to a registered template, and that popups built from their templates can be opened,
 * resolved with the back key and removed. The first test loads a popup service from the shipped
 * resources; the second uses the fixture's service and runs one popup at a time.
 */
#include "flow/surfacing/SurfacingPopupTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Application.h"
#include "flow/surfacing/SurfacingTestSupport.h"

namespace Tovu::Surfacing {
namespace {

using Scripts::ConnectionLostPopup;
using Scripts::SoftUpdatePopup;
using Testing::Watch;

class SurfacingPopupTemplatesTest : public Testing::SurfacingPopupsTest {};

TEST_F(SurfacingPopupTemplatesTest, TheShippedTableNamesARegisteredTemplateForEveryPopup) {
    // Load reads its table through the shared asset database, so the provider has to point at the
    // shipped resources before it is called.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const std::shared_ptr<UI::PopupService> loaded = UI::PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Tovu.Surfacing.GeneralMessagePopup", SurfacingPopupPaths::GeneralMessagePopup},
        {"Tovu.Surfacing.AfterPartyPopup", SurfacingPopupPaths::AfterPartyPopup},
        {"Tovu.Surfacing.PiggySafeMessagePopup", SurfacingPopupPaths::PiggySafeMessagePopup},
        {"Tovu.Surfacing.Scripts.ConnectionLostPopup", SurfacingPopupPaths::ConnectionLostPopup},
        {"Tovu.Surfacing.Scripts.ForceUpdatePopup", SurfacingPopupPaths::ForceUpdatePopup},
        {"Tovu.Surfacing.Scripts.SoftUpdatePopup", SurfacingPopupPaths::SoftUpdatePopup},
        {"Tovu.Surfacing.GenericBonusRewardPopup", SurfacingPopupPaths::GenericBonusRewardPopup},
    };
    // Both steps must hold for a popup to open: the table turns the type name into a path, and the
    // registry has a builder for that path.
    for (const auto& [type, path] : expected) {
        EXPECT_EQ(loaded->map->GetResourcePath(type), std::optional<std::string>(path)) << type;
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    // The table is keyed by the names that PopupType derives, so one type from each namespace is
    // compared with its literal name above.
    EXPECT_EQ(UI::PopupType::Of<GeneralMessagePopup>().fullName, "Tovu.Surfacing.GeneralMessagePopup");
    EXPECT_EQ(UI::PopupType::Of<SoftUpdatePopup>().fullName, "Tovu.Surfacing.Scripts.SoftUpdatePopup");

    auto seen = Watch(loaded->CreateAndShowPopup<ConnectionLostPopup>());
    h.Tick();
    ASSERT_TRUE(loaded->HasOpenPopups());
    EXPECT_TRUE(loaded->HandleBackButton());
    EXPECT_TRUE(seen->resolved);
}

// The popups whose only way out is a close request: the back key resolves each.
TEST_F(SurfacingPopupTemplatesTest, TheBackKeyResolvesTheClosablePopups) {
    struct Case {
        std::string name;
        std::function<Engine::Promise<>()> open;
    };
    // The lambdas start a popup only when the loop calls them. The force update popup is not
    // listed, as the back key does not resolve it.
    const std::vector<Case> cases = {
        {"message", [&] { return service->CreateAndShowPopup<GeneralMessagePopup, std::string>("hi"); }},
        {"piggy", [&] { return service->CreateAndShowPopup<PiggySafeMessagePopup>(); }},
        {"connection", [&] { return service->CreateAndShowPopup<ConnectionLostPopup>(); }},
        {"afterParty", [&] { return service->CreateAndShowPopup<AfterPartyPopup>(); }},
        {"softUpdate", [&] { return service->CreateAndShowPopup<SoftUpdatePopup>(); }},
    };
    for (const Case& c : cases) {
        auto seen = Watch(c.open());
        h.Tick();
        EXPECT_TRUE(service->HasOpenPopups()) << c.name;
        EXPECT_FALSE(seen->resolved) << c.name;
        PressBack();
        EXPECT_TRUE(seen->resolved) << c.name;
        // The promise resolves with the key press; the service is expected to have let go of the
        // popup one tick later.
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.name;
    }
    EXPECT_EQ(Engine::Application::openedUrlCount(), 0);
    EXPECT_TRUE(brag->afterParty.empty());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Surfacing
