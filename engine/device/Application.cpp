/*
 * Keeps the flags, the version and the record of opened addresses in one static state. The
 * setters, Quit included, only store values for others to read. OpenURL is the one that acts: it
 * filters the address, records it and then calls the opener, if one is set.
 */
#include "engine/device/Application.h"

#include <cctype>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {
struct AppState {
    bool playing = false;
    bool paused = false;
    bool quitRequested = false;
    std::string version = "0.1.0";
    std::string lastUrl;
    int urlCount = 0;
    std::function<void(const std::string&)> opener;
};

AppState& State() {
    static AppState state;
    return state;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        // Only the text is lowered, so prefixes must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsOpenable(const std::string& url) {
    for (unsigned char c : url) {
        // c is unsigned, so bytes from 0x80 up pass instead of counting as negative.
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        return url.find_first_not_of('/', url.find(':') + 1) != std::string::npos;  // a host follows
    }
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}
}  // namespace

bool Application::isPlaying() {
    return State().playing;
}
bool Application::isPaused() {
    return State().paused;
}
const std::string& Application::version() {
    return State().version;
}
void Application::set_version(std::string version) {
    State().version = std::move(version);
}

void Application::Quit() {
    State().quitRequested = true;
}
bool Application::isQuitRequested() {
    return State().quitRequested;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Console::Warning("refused to open an address that is not http, https or mailto");
        return false;
    }
    auto& s = State();
    // Recorded before the opener runs, so it already sees its own address in lastOpenedUrl.
    // Without an opener the call still counts and returns true.
    s.lastUrl = url;
    ++s.urlCount;
    if (s.opener) {
        s.opener(url);
    }
    return true;
}

const std::string& Application::lastOpenedUrl() {
    return State().lastUrl;
}
int Application::openedUrlCount() {
    return State().urlCount;
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().opener = std::move(opener);
}

void Application::SetPlaying(bool playing) {
    State().playing = playing;
}
void Application::SetPaused(bool paused) {
    State().paused = paused;
}
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}

void Application::Reset() {
    // Also drops the opener and returns the version to "0.1.0".
    State() = AppState{};
}

}  // namespace Tovu::Engine
