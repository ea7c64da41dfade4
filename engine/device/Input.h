#pragma once

#include <string>

#include "engine/base/Math.h"

namespace Tovu::Engine {

enum class KeyCode { Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, Count };

// Keys and the primary pointer (mouse or first touch) as game code reads them during a frame. The window
// (or a test) queues what happened; the engine's input step turns the queue into this frame's state, so a
// press is seen as "down" for exactly one frame. Positions are screen pixels from the lower-left corner.
// The back key of a phone is KeyCode::Escape.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    static Vec2 pointerPosition();
    static bool GetPointerDown();  // went down this frame
    static bool GetPointerUp();    // went up this frame
    static bool GetPointer();      // held
    // Text typed this frame (UTF-8, in order), for the focused input field; empty when none.
    static const std::string& inputString();

    // Feeding side (window, tests): applied at the next input step, in order.
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    // Down and up in the same frame (a tap of the key).
    static void QueueKeyPress(KeyCode key);
    static void QueuePointerMove(Vec2 position);
    static void QueuePointerDown(Vec2 position);
    static void QueuePointerUp(Vec2 position);
    // Typed text (UTF-8), as the window's text-input events give it.
    static void QueueText(const std::string& utf8);

    // Engine side: clears the previous frame's edges and applies the queue.
    static void BeginFrame();
    static void Reset();
};

}  // namespace Tovu::Engine
