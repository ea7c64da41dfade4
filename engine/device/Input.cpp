/*
 * Collects key, pointer and text events in a queue and turns them into per-frame state when
 * BeginFrame runs. The Queue methods only append, so the getters show no change until the next
 * BeginFrame. That call clears the previous edges, then replays the events in order against the
 * held flags, which carry over from frame to frame. All of it lives in one static InputState.
 */
#include "engine/device/Input.h"

#include <array>
#include <vector>

namespace Tovu::Engine {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp } kind;
    KeyCode key = KeyCode::Escape;
    Vec2 position;
};

struct InputState {
    // `held` lasts until a release, while `down` and `up` are edges that BeginFrame clears. The
    // pointer flags below follow the same split.
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    Vec2 pointer;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    std::string text;
    std::string queuedText;
    std::vector<InputEvent> queue;
};

InputState& State() {
    static InputState state;
    return state;
}

// Keeps the array access in range by mapping a value outside the enum to slot 0, which is Escape.
// Callers therefore rule out KeyCode::Count first, or it would read as the back key.
std::size_t Index(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeys ? i : 0;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::Count && State().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::Count && State().up[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return key != KeyCode::Count && State().held[Index(key)];
}

Vec2 Input::pointerPosition() {
    return State().pointer;
}
bool Input::GetPointerDown() {
    return State().pointerDown;
}
bool Input::GetPointerUp() {
    return State().pointerUp;
}
bool Input::GetPointer() {
    return State().pointerHeld;
}
const std::string& Input::inputString() {
    return State().text;
}

void Input::QueueKeyDown(KeyCode key) {
    State().queue.push_back({InputEvent::Kind::KeyDown, key, {}});
}
void Input::QueueKeyUp(KeyCode key) {
    State().queue.push_back({InputEvent::Kind::KeyUp, key, {}});
}
void Input::QueueKeyPress(KeyCode key) {
    QueueKeyDown(key);
    QueueKeyUp(key);
}
void Input::QueuePointerMove(Vec2 p) {
    State().queue.push_back({InputEvent::Kind::PointerMove, KeyCode::Escape, p});
}
void Input::QueuePointerDown(Vec2 p) {
    State().queue.push_back({InputEvent::Kind::PointerDown, KeyCode::Escape, p});
}
void Input::QueuePointerUp(Vec2 p) {
    State().queue.push_back({InputEvent::Kind::PointerUp, KeyCode::Escape, p});
}
void Input::QueueText(const std::string& utf8) {
    State().queuedText += utf8;
}

void Input::BeginFrame() {
    auto& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = false;
    s.pointerUp = false;
    // Text queued since the last step replaces the previous frame's text, so it is readable for
    // one frame. The clear afterwards matters because a moved-from string has an unspecified
    // value.
    s.text = std::move(s.queuedText);
    s.queuedText.clear();
    std::vector<InputEvent> queue = std::move(s.queue);
    s.queue.clear();
    for (const auto& e : queue) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                if (e.key != KeyCode::Count) {
                    // Only a press of a key that is not held makes an edge, so key repeat in a
                    // later frame is ignored. The second operand keeps an edge from this same
                    // frame: with two KeyDown events queued, the first sets `down`, and the second
                    // finds the key held but leaves `down` true.
                    s.down[Index(e.key)] = !s.held[Index(e.key)] || s.down[Index(e.key)];
                    s.held[Index(e.key)] = true;
                }
                break;
            case InputEvent::Kind::KeyUp:
                // A release without a preceding press is dropped and gives no `up` edge.
                if (e.key != KeyCode::Count && s.held[Index(e.key)]) {
                    s.up[Index(e.key)] = true;
                    s.held[Index(e.key)] = false;
                }
                break;
            case InputEvent::Kind::PointerMove:
                s.pointer = e.position;
                break;
            case InputEvent::Kind::PointerDown:
                s.pointer = e.position;
                // Same rule as for keys: a second press while held adds no edge but does not erase
                // one from this frame. The position is updated either way.
                s.pointerDown = s.pointerDown || !s.pointerHeld;
                s.pointerHeld = true;
                break;
            case InputEvent::Kind::PointerUp:
                s.pointer = e.position;
                if (s.pointerHeld) {
                    s.pointerUp = true;
                    s.pointerHeld = false;
                }
                break;
        }
    }
}

void Input::Reset() {
    State() = InputState{};
}

}  // namespace Tovu::Engine
