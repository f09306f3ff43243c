// The desktop program's command line and the server settings it hands to the application.
#pragma once

#include <string>

struct DesktopOptions {
    bool headless = false;
    // Frames to run before quitting; 0 runs until the window closes or the application quits.
    int frameLimit = 0;
    // Folder for a PNG of each new scene; empty writes none.
    std::string screenshotDir;
    // Host settings file (default: HostSettings::defaultPath()).
    std::string settingsPath;
    // Folder of the packaged resources (default: the working folder).
    std::string resourceDir;
    // Writable folder (default: the engine's per-user folder).
    std::string writableDir;
    // Credential file (default: FileCredentialStore::defaultPath()).
    std::string credentialPath;
    // Input script to write from the window's input (--record) or to play (--replay); empty for none.
    std::string recordPath;
    std::string replayPath;
    int width = 1334;
    int height = 750;
    bool help = false;
    // Open the tutorial's sprite choice once the lobby is up (a developer's way into the tutorial battle).
    bool tutorial = false;

    // Parses argv; false with `error` set on an unknown option or a bad value.
    bool parse(int argc, char** argv, std::string* error);
    static const char* usage();
};
