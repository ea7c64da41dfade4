/*
 * Fills the process-wide registries that the game reads from, once the folder its resources come
 * from is known. Registration runs in stages: the shared asset database gets its provider, then
 * the record and asset types are registered, then the sorting layers are set, and last the effect
 * and popup templates are registered. The last stage takes models, texts and events from the
 * shared assets as its arguments, so it has to stay behind the first two.
 */
#include "app/GameSetup.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "app/bootstrap/GameModels.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/animation/AnimationBehaviourTypes.h"
#include "core/events/EventAssetTypes.h"
#include "core/popups/FrameworkPopupTemplates.h"
#include "core/popups/PopupService.h"
#include "core/text/TextAssetTypes.h"
#include "core/variables/VariableAssetTypes.h"
#include "covel/popups/CovelPopupTemplates.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/ui/SortingLayer.h"
#include "flow/menu/SideMenuCommandsConfig.h"
#include "flow/menu/SideMenuController.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "flow/surfacing/SurfacingPopupTemplates.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "server/api/WebLinks.h"
#include "server/assets/AssetLoader.h"
#include "server/config/ConfigService.h"
#include "server/messages/RecordTypes.h"
#include "server/shared/SharedAssets.h"
#include "slot/collectpopups/CollectPopupTemplates.h"
#include "slot/effects/CoinsFountainTemplates.h"
#include "slot/gfx/FlyEffectTemplates.h"
#include "slot/rewards/BurstParticleTemplates.h"
#include "slot/rewardviews/RewardViewTemplates.h"
#include "slot/sound/SoundBehaviourTypes.h"
#include "social/popups/AreYouSurePopupTemplates.h"

namespace Tovu::App {

// A variable that is set but empty counts as unset, so the built-in folder is used rather than an
// empty path. The path is not checked for existence here, and a relative one depends on the
// working directory at the time it is used.
std::filesystem::path GameSetup::ResourcesDir() {
    const char* own = std::getenv("TOVU_RESOURCES_DIR");
    if (own != nullptr && *own != '\0') {
        return own;
    }
    return TOVU_BUILT_RESOURCES_DIR;
}

void GameSetup::Register(const std::filesystem::path& resources) {
    // The provider goes in before anything below asks for an asset; moving a Load or SharedAssets
    // call above this line would make it run without these resources.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(resources));
    auto& types = Engine::AssetTypeRegistry::Shared();
    Server::RegisterRecordTypes();
    // One name stands for its whole group: when "IntVar" is known, the variable types count as
    // registered and are skipped, as on a second call or after a test registered them itself. A
    // new type added to that group therefore needs no check of its own.
    if (!types.Has("IntVar")) {
        Core::RegisterVariableAssetTypes(types);
    }
    // Checked apart from the variables, since either group may have been registered without the
    // other.
    if (!types.Has("GameEvent")) {
        Core::Events::RegisterEventAssetTypes(types);
    }
    Core::RegisterTextAssetTypes(types);
    Engine::AudioClip::RegisterFileLoaders(types);
    Engine::ImageAssets::RegisterFileLoaders(types);
    Engine::AnimatorController::RegisterAssetType(types);
    Core::Animations::RegisterAnimationBehaviourTypes();
    Audio::RegisterSoundBehaviourTypes();
    UI::RegisterPopupAssetTypes(types);
    Services::RegisterConfigAssetTypes(types);
    Analytics::Services::RegisterAnalyticsAssetTypes(types);
    Assets::AssetLoader::RegisterAssetType(types);
    Services::SharedAssets::RegisterAssetTypes();

    // Lifted elements draw above the dark mask, and the dialogs above both.
    Engine::SortingLayer::SetLayers({Engine::SortingLayer::kDefault, "Effects", "Dialogs"});
    // The user model is dereferenced right here, not when an effect is first shown, so it must be
    // obtainable by this point.
    GFX::RegisterFlyEffectTemplates(
        Services::SharedAssets::User()->spinConfig,
        Services::SharedAssets::EventArg(Services::SharedAssets::ExtraSpinsEvent));
    Slot::RegisterCoinsFountainTemplates();
    UI::RegisterRewardViewTemplates();
    Rewards::RegisterBurstParticleTemplates();
    Rewards::RegisterCollectPopupTemplates();
    Transitions::RegisterTransitionTemplates();
    // The side menu needs more shared objects than the other templates, so they are gathered in
    // one bundle and handed over together.
    SideMenu::SideMenuTemplateAssets menu;
    menu.menuCommands = SideMenu::SideMenuCommandsConfig::Load();
    menu.userModel = Services::SharedAssets::User();
    // The constant picks the asset and the template argument gives its type; the two have to be
    // changed together.
    menu.userGiftsModel = Services::SharedAssets::Model<SideMenu::SideMenuController::GiftsModel>(
        Services::GameModels::UserGiftsModel);
    menu.texts = Services::SharedAssets::Texts();
    menu.userPrefs = Services::SharedAssets::UserPrefs();
    menu.webLinks = Services::API::WebLinks::Load();
    menu.apiService = Services::SharedAssets::ApiService();
    menu.startLoading = Services::SharedAssets::EventArg(Services::SharedAssets::StartLoadingEvent);
    menu.stopLoading = Services::SharedAssets::EventArg(Services::SharedAssets::StopLoadingEvent);
    // The bundle is moved away, so every field must be filled in above this line and none read
    // below it.
    SideMenu::RegisterSideMenuPopupTemplates(std::move(menu));
    UI::RegisterFrameworkPopupTemplates();
    Covel::RegisterCovelPopupTemplates(Services::SharedAssets::Texts());
    Surfacing::RegisterSurfacingPopupTemplates(Services::SharedAssets::User());
    // The rewards model is passed as a variable holding a reward item list, again with the type
    // and the asset constant kept in step.
    Social::RegisterAreYouSurePopupTemplates(
        Services::SharedAssets::Model<Core::VarType<Rewards::RewardItemList>>(
            Services::GameModels::FbConnectRewardsModel));
}

}  // namespace Tovu::App
