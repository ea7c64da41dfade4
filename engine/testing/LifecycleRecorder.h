#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

// A behaviour for tests that writes "<label>.<Callback>" to a shared log on every lifecycle callback
// ("a.Awake", "a.OnApplicationPause(false)") and runs an optional hook per callback, so a test can act from
// inside one (throw, create, destroy, deactivate). Update lines can be left out with recordUpdate = false.
class LifecycleRecorder : public Behaviour {
public:
    using Hook = std::function<void(LifecycleRecorder&)>;

    LifecycleRecorder(std::vector<std::string>& log, std::string label)
        : log_(&log), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    int updates() const { return updates_; }

    bool recordUpdate = true;
    Hook onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override {
        ++updates_;
        if (recordUpdate) {
            Record("Update", onUpdate);
        } else if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)", {});
    }
    void OnApplicationQuit() override { Record("OnApplicationQuit", {}); }

private:
    void Record(const char* callback, const Hook& hook) {
        log_->push_back(label_ + "." + callback);
        if (hook) {
            hook(*this);
        }
    }

    std::vector<std::string>* log_;
    std::string label_;
    int updates_ = 0;
};

}  // namespace Tovu::Engine
