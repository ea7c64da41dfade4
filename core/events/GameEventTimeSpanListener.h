#pragma once

#include "core/events/GameEventArgListener.h"
#include "core/extensions/GeneralExtensions.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventTimeSpanListener.
using SceneEventTimeSpan = Engine::Event<const ::Tovu::Extensions::GeneralExtensions::TimeSpan&>;

// Hands a time span (GeneralExtensions::TimeSpan, as TimeFromNow gives it) to response.
class GameEventTimeSpanListener
    : public Core::Events::GameEventArgListener<::Tovu::Extensions::GeneralExtensions::TimeSpan> {
public:
    SceneEventTimeSpan response;

    void Invoke(const ::Tovu::Extensions::GeneralExtensions::TimeSpan& value) override {
        response.Raise(value);
    }
};

}  // namespace Tovu::Core::Events
