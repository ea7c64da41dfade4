#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Event.h"

namespace Tovu::Engine {

// An operation the engine carries out over the next frames: a scene load or unload, or an unload of unused
// assets. progress runs from 0 to 1; a scene load whose activation is held back stops at 0.9 until
// allowSceneActivation is set. When the operation ends, isDone becomes true and `completed` is raised once.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Whether a finished scene load may become active; true unless set otherwise. Meaningless for unloads.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void set_allowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    // Set when the operation could not be carried out (the scene to unload was gone); isDone is still set.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    Event<AsyncOperation&>& completed() { return completed_; }
    // Subscribes to `completed`, or runs `handler` at once when the operation is already done.
    void OnCompleted(std::function<void(AsyncOperation&)> handler);
    // A promise that resolves when the operation completes, or rejects with InvalidOperationException when it
    // failed.
    Promise<> ToPromise();

private:
    friend class SceneManager;
    void SetProgress(float p) { progress_ = p; }
    void Complete(std::string error = {});

    float progress_ = 0;
    bool done_ = false;
    bool allowSceneActivation_ = true;
    std::string error_;
    Event<AsyncOperation&> completed_{RaisePolicy::Guarded, "AsyncOperation.completed"};
};

}  // namespace Tovu::Engine
