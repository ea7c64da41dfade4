/*
 * Keeps one audio system per engine, made on first request and run by a handler in the engine's
 * audio phase. Each update first lets the device move the mixer on and then has every registered
 * source read its voices. Some device is in place throughout: where real output cannot be opened,
 * a null device stands in, so sounds still advance and end.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/device/Console.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {

struct Binding {
    const Engine* engine = nullptr;
    // Owned by the engine's phase handler: expires when the engine drops its handlers (its destruction),
    // which is after its scenes, so sources still find their audio while they are torn down.
    std::weak_ptr<AudioSystem> system;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

}  // namespace

std::shared_ptr<AudioSystem> AudioSystem::SharedOf(Engine& engine) {
    auto& bindings = Bindings();
    // Engines are matched by address, and a new engine may get the address of a destroyed one.
    // Expired entries must go first, which also means the lock below finds a live system.
    std::erase_if(bindings, [](const Binding& b) { return b.system.expired(); });
    for (const auto& b : bindings) {
        if (b.engine == &engine) {
            return b.system.lock();
        }
    }
    auto system = std::make_shared<AudioSystem>();
    // The handler's copy of the pointer is the one that keeps the system alive after this call.
    engine.AddPhaseHandler(Phase::ParticlesAudio, "Audio.Update",
                           [system] { system->Update(Time::unscaledDeltaTime()); });
    bindings.push_back(Binding{&engine, system});
    return system;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return *SharedOf(engine);
}

AudioSystem* AudioSystem::Find(const Engine& engine) {
    auto& bindings = Bindings();
    std::erase_if(bindings, [](const Binding& b) { return b.system.expired(); });
    for (const auto& b : bindings) {
        if (b.engine == &engine) {
            return b.system.lock().get();
        }
    }
    return nullptr;
}

AudioSystem& AudioSystem::Current() {
    return Of(Engine::Instance());
}

AudioSystem::AudioSystem(int sampleRate) : mixer_(sampleRate), device_(std::make_unique<NullAudioDevice>()) {
    device_->Open(mixer_);
}

AudioSystem::~AudioSystem() {
    // The device's thread stops before the mixer it reads goes.
    device_->Close();
    // Sources may outlive the system. Forgetting their voice ids and registration lets them start
    // afresh with another one.
    for (AudioSource* source : sources_) {
        source->registered_ = false;
        source->voice_ = 0;
        source->oneShots_.clear();
    }
}

bool AudioSystem::UseDevice(std::unique_ptr<IAudioDevice> device) {
    // The old device lets go of the mixer before the new one opens on it, so two devices do not
    // drive it at once.
    device_->Close();
    if (device && device->Open(mixer_)) {
        device_ = std::move(device);
        return true;
    }
    // A device that failed to open is still held by the parameter, so its name and error can be
    // read here.
    Console::Warning(
        "Audio: " + (device ? device->name() + ": " + device->lastError() : std::string("no device")) +
        "; playing without sound output");
    device_ = std::make_unique<NullAudioDevice>();
    device_->Open(mixer_);
    return false;
}

bool AudioSystem::OpenDefaultDevice() {
    return UseDevice(std::make_unique<SdlAudioDevice>());
}

void AudioSystem::Update(float unscaledSeconds) {
    // Advancing comes before the syncs so that a voice ending in this frame is noticed in this
    // frame: a 1 s clip stops on frame 60, not 61.
    device_->Advance(unscaledSeconds);
    for (AudioSource* source : sources_) {
        source->Sync(mixer_);
    }
}

void AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) {
        Console::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    AudioMixer::VoiceSettings settings;
    settings.gain = volume;
    // Read before the clip is moved into Play, after which the pointer is empty.
    const bool empty = clip->samples() == 0;
    if (mixer_.Play(std::move(clip), settings) == 0 && !empty) {
        Console::Warning("Audio: too many sounds play at once; a one-shot was dropped");
    }
}

void AudioSystem::Register(AudioSource* source) {
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

}  // namespace Tovu::Engine
