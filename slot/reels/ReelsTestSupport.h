#pragma once

// Test support for the reels: a recording sound service, generated symbol tiles, stop settings made in code,
// and a fixture that builds the slot view with the game's builder on a canvas. Header only, for *_test.cpp
// files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "slot/anticipation/ReelsAnticipationConfig.h"
#include "slot/anticipation/SlotAnticipationData.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/reels/SlotView.h"
#include "slot/reels/SlotViewBuilder.h"

namespace Tovu::Slot::Testing {

// One play of the sound service.
struct PlayedSound {
    std::string soundId;
    float volume = 0;
    float pitch = 0;
    bool loop = false;
    double time = 0;  // Time::time() when it was asked for
};

// Records the plays by id and runs `onPlay` inside each, so a test can look at the reels at that moment.
class RecordingSoundService final : public Audio::ISoundService {
public:
    Engine::AudioSource* Play(const std::string& soundId, float volume, float pitch, bool loop,
                              float /*fadeInDuration*/) override {
        played.push_back({soundId, volume, pitch, loop, Engine::Time::time()});
        if (onPlay) {
            onPlay(played.back());
        }
        return nullptr;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch,
                              bool loop, float fadeInDuration) override {
        return Play(clip ? clip->name() : std::string(), volume, pitch, loop, fadeInDuration);
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string&, float) override {}
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}

    std::vector<PlayedSound> played;
    std::function<void(const PlayedSound&)> onPlay;
};

// The base symbols in strip order, as the shipped order names them.
inline const std::vector<std::string>& BaseSymbols() {
    static const std::vector<std::string> names{"gold", "big_gold", "spins", "attack", "loot", "defense"};
    return names;
}

// A symbol tile of one colour, `width` pixels wide and one symbol high.
inline std::shared_ptr<Engine::Texture2D> Tile(Engine::Color color, int width = 8) {
    const int height = static_cast<int>(SlotReelView::SymbolHeight);
    auto tile = std::make_shared<Engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tile->SetPixel(x, y, color);
        }
    }
    return tile;
}

// Stop settings for all three reels.
inline std::shared_ptr<Anticipation::SlotAnticipationData> Anticipation(const ReelAnticipationData& first,
                                                                        const ReelAnticipationData& second,
                                                                        const ReelAnticipationData& third) {
    auto data = std::make_shared<Anticipation::SlotAnticipationData>();
    for (const ReelAnticipationData* reel : {&first, &second, &third}) {
        auto config = std::make_shared<ReelsAnticipationConfig>();
        config->data = *reel;
        data->reelsAnticiptionConfigs.push_back(config);
    }
    return data;
}

inline std::shared_ptr<Anticipation::SlotAnticipationData> Anticipation(const ReelAnticipationData& every) {
    return Anticipation(every, every, every);
}

// A plain stop: a settling of `elasticity` seconds, waited for.
inline ReelAnticipationData Settling(float elasticity = 0.2f) {
    ReelAnticipationData data;
    data.elasticity = elasticity;
    data.waitForCompletion = true;
    return data;
}

// The order position of the symbol a reel shows, from its UV y; -1 while it is between two symbols.
inline int VisibleSymbol(const SlotReelView& reel) {
    const int count = reel.symbolsCount();
    if (count <= 0 || !reel.symbolsImage) {
        return -1;
    }
    const float y = reel.symbolsImage->uvRect().y;
    const double rows = (y - std::floor(y)) * count;
    const long row = std::lround(rows);
    if (std::abs(rows - static_cast<double>(row)) > 1e-3) {
        return -1;
    }
    return static_cast<int>(((1 - row) % count + count) % count);
}

// Whether any tween still moves the reel's strip.
inline bool StripMoves(const SlotReelView& reel) {
    return reel.symbolsImage && Engine::Tweens::IsTweening(Engine::TweenKey(reel.symbolsImage.Get()));
}

inline bool ShowsSharpStrip(const SlotReelView& reel) {
    return reel.symbolsImage && reel.symbolsImage->texture() == reel.iconsTex();
}

// The game's slot view on a canvas, over the shipped reel data assets. The symbol tiles are generated, one
// colour per symbol (so the tests do not depend on the pictures); frames are 1/64 s, a time step that adds
// up exactly.
class ReelsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 64.f;

    ReelsTest() {
        h.scene();
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        Engine::AudioClip::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        for (std::size_t i = 0; i < BaseSymbols().size(); ++i) {
            tiles.push_back(Tile(Engine::Color(0.1f * static_cast<float>(i + 1), 0.2f, 0.3f)));
            Engine::AssetDatabase::Shared().Register("Art/Reels/Symbols/" + BaseSymbols()[i], tiles.back());
        }
        blur = Tile(Engine::Color(1, 1, 1), 8);
        Engine::AssetDatabase::Shared().Register(SlotViewResources::StripBlur, blur);
        sfxOn->value = true;
        sound = std::make_shared<RecordingSoundService>();
    }

    SlotView* Build() {
        Engine::Canvas* canvas = nullptr;
        {
            Engine::SceneManager::BuildScope build;
            canvas = Engine::UiFactory::CreateCanvas("Canvas");
        }
        SlotViewSettings settings;
        settings.sfxOn = sfxOn;
        settings.soundService = sound;
        settings.texts = texts;
        SlotView* view = BuildSlotView(canvas->transform(), settings);
        for (const auto& reel : view->slotReelViews) {
            reels.push_back(reel.Get());
        }
        return view;
    }

    // Builds the view with its strips and every reel on the given symbols.
    SlotView* BuildAt(const std::vector<std::string>& symbols) {
        SlotView* view = Build();
        view->Init();
        SpinResult result;
        result.reels = symbols;
        view->SetReelsSymbols(result);
        return view;
    }

    int IndexOf(const std::string& symbol) const { return reels.at(0)->FindSymbolIndex(symbol); }

    void Frame() { h.Tick(kDt); }
    void RunFor(double seconds) { h.RunFor(seconds, kDt); }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        return h.RunUntil(done, maxSeconds, kDt);
    }
    // Runs a stop to its end; false when it did not end within ten seconds.
    bool Stop(SlotView* view, std::vector<std::string> symbols,
              std::shared_ptr<Anticipation::SlotAnticipationData> anticipation,
              std::vector<std::shared_ptr<Engine::Texture2D>> extra = {}) {
        Engine::RoutineHandle handle =
            view->StartRoutine(view->StopSpin(std::move(symbols), std::move(anticipation), std::move(extra)));
        return RunUntil([&] { return !handle.IsRunning(); });
    }

    std::vector<std::string> Warnings() const { return h.log.Texts(Engine::LogType::Warning); }
    int StopSounds() const {
        int n = 0;
        for (const PlayedSound& p : sound->played) {
            n += p.soundId == SlotReelView::kStopSoundId ? 1 : 0;
        }
        return n;
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    std::vector<std::shared_ptr<Engine::Texture2D>> tiles;
    std::shared_ptr<Engine::Texture2D> blur;
    std::shared_ptr<Core::BoolVar> sfxOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<RecordingSoundService> sound;
    // The text table the win text reads; none unless a test makes one.
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    std::vector<SlotReelView*> reels;
};

}  // namespace Tovu::Slot::Testing
