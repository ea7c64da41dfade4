#pragma once

#include <functional>
#include <string>

namespace Tovu::Engine {

// The application's state as game code sees it: playing, paused (in the background), quitting, its version,
// and the way out to a web page or the mail app. The engine sets the state; game code reads it and may ask
// to quit. Main thread only.
class Application {
public:
    // True while an engine runs.
    static bool isPlaying();
    static bool isPaused();
    static const std::string& version();
    static void set_version(std::string version);

    // Asks the application to quit: the engine delivers OnApplicationQuit at the end of the current frame and
    // the main loop ends.
    static void Quit();
    static bool isQuitRequested();

    // Opens a web address (http, https) or a mail draft (mailto) with the device. Anything else, or an
    // address with control characters or blanks, is refused with a warning and returns false. Every opened
    // address is recorded (lastOpenedUrl, openedUrlCount); the opener installed by the app does the opening.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedUrl();
    static int openedUrlCount();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // Engine side.
    static void SetPlaying(bool playing);
    static void SetPaused(bool paused);
    static void ClearQuitRequest();
    // Back to the start state (tests).
    static void Reset();
};

}  // namespace Tovu::Engine
