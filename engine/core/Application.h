#pragma once

#include <string>

namespace eng {

/// Facts about the running program that game code may ask for.
class Application {
public:
    /// The app's private data folder (no trailing slash). Set once at start-up by the program.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// Version text shown to the player, e.g. "1.0.0".
    static const std::string& Version();
    static void SetVersion(std::string version);

    /// True when a network other than loopback is up (or the program was started online) and the
    /// program was not started offline.
    static bool IsNetworkReachable();
    static void SetOffline(bool offline);
    /// Reports a network whatever the interfaces say (tests whose services are all on loopback).
    static void SetOnline(bool online);

    /// Opens a link in the desktop's handler (LinkOpener: xdg-open, started without a shell).
    /// False when no program here opens it or the opener could not be started.
    static bool OpenURL(const std::string& url);

    /// Headless runs have no window or audio device and advance time by a fixed step.
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    /// Quits at the end of the current frame.
    static void Quit();
    static bool QuitRequested();

    /// Makes SIGINT and SIGTERM ask the program to stop: the frame loop and every wait of the
    /// engine end at once, and only whole saves are ever written.
    static void CatchStopSignals();
    /// The signal that asked to stop, or 0.
    static int StopSignal();
};

} // namespace eng
