// Command-line parsing of the desktop program.
#include "desktop/DesktopOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

// Accepts a whole decimal number from 0 to 1000000000, so the cast to int cannot overflow. On
// failure the target keeps its old value, which lets parse pass its option fields directly.
bool toInt(const char* text, int* out)
{
    // strtol stops at the first character it can't use and leaves `end` there, so "12x" is refused
    // because `end` points at the x.
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol gives 0 with `end` on the terminator, which would
    // otherwise pass as a valid 0. A number too large for long comes back as LONG_MAX, which the
    // upper bound refuses.
    if (!text[0] || *end || value < 0 || value > 1000000000L) return false;
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

const char* DesktopOptions::usage()
{
    return "usage: qvclient [--headless] [--frames N] [--screenshots DIR] [--settings FILE]\n"
           "                [--resources DIR] [--writable DIR] [--credentials FILE] [--size WxH]\n"
           "                [--record FILE | --replay FILE] [--tutorial]\n"
           "  --headless         no window, draw offscreen (also without a display)\n"
           "  --frames N         quit after N frames (default: run until the window closes or the game quits)\n"
           "  --screenshots DIR  a PNG of each new scene, and last.png of the final frame\n"
           "  --settings FILE    host settings (default: $XDG_CONFIG_HOME or ~/.config, then quorvane/host.conf)\n"
           "  --resources DIR    the game's resources (default: the working folder)\n"
           "  --writable DIR     where settings, databases and downloads go (default: $XDG_DATA_HOME or\n"
           "                     ~/.local/share, then qvclient/)\n"
           "  --credentials FILE stored passwords, owner-only (default: quorvane/credentials beside the settings)\n"
           "  --size WxH         window size in pixels (default: 1334x750)\n"
           "  --record FILE      write the taps, drags, keys and typed text given in the window to FILE\n"
           "  --replay FILE      play FILE's steps (waits for frames, a scene tag or a node tag; taps, drags,\n"
           "                     keys, text) as if a person gave them\n"
           "  --tutorial         once in the lobby, open the tutorial's sprite choice, which leads into the\n"
           "                     tutorial battle (the lobby's own guide needs a guide list the loopback\n"
           "                     peer never sends)\n"
           "In the window the mouse is a finger, and Escape or Backspace is the back key. In a battle the\n"
           "arrow keys or W A S D steer, and 1 to 3 press the skill buttons in order (the console shows two):\n"
           "held to aim at the nearest enemy, used when let go.\n"
           "Server addresses and ports are host settings: login_server, login_port, update_server, update_port.\n";
}

// Walks the arguments from left to right and writes each value over the field's default, so a
// repeated option keeps its last value. It stops at the first error, leaving the fields set before
// it as they are. --help only sets its flag: the rest is still parsed and can still fail.
bool DesktopOptions::parse(int argc, char** argv, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and moves the loop's own index past it, so
        // the value is not read again as an option. It is taken as it stands, even when it begins
        // with dashes.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--tutorial") {
            tutorial = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--frames") {
            if (!value(&text)) return false;
            // 0 passes here and means no limit, as in the default.
            if (!toInt(text.c_str(), &frameLimit)) {
                *error = "bad frame count: " + text;
                return false;
            }
        } else if (arg == "--screenshots") {
            if (!value(&screenshotDir)) return false;
        } else if (arg == "--settings") {
            if (!value(&settingsPath)) return false;
        } else if (arg == "--resources") {
            if (!value(&resourceDir)) return false;
        } else if (arg == "--writable") {
            if (!value(&writableDir)) return false;
        } else if (arg == "--credentials") {
            if (!value(&credentialPath)) return false;
        } else if (arg == "--record") {
            if (!value(&recordPath)) return false;
        } else if (arg == "--replay") {
            if (!value(&replayPath)) return false;
        } else if (arg == "--size") {
            if (!value(&text)) return false;
            size_t x = text.find('x');
            // For "800x600" the x is at position 3, giving width 800 and height 600. "x600" fails
            // on its empty width and "800x600x2" on the height "600x2". toInt lets 0 through, so
            // zero sides are refused here.
            if (x == std::string::npos || !toInt(text.substr(0, x).c_str(), &width) ||
                !toInt(text.substr(x + 1).c_str(), &height) || width == 0 || height == 0) {
                *error = "bad size: " + text;
                return false;
            }
        } else {
            *error = "unknown option: " + arg;
            return false;
        }
    }
    // Tested after the loop, so the order of the two options on the command line doesn't matter.
    if (!recordPath.empty() && !replayPath.empty()) {
        *error = "--record and --replay cannot be used together";
        return false;
    }
    return true;
}
