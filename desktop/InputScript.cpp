// Reading and writing input scripts.
#include "desktop/InputScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The name and the code give the same step: "key 6" is written back by format() as "key back".
constexpr int kBackKey = 6;
constexpr int kMenuKey = 15;
// The upper limit for both frame waits and drag lengths.
constexpr int kMaxFrames = 1000000;

// Blanks alone give an empty string. Dropping '\r' lets scripts with Windows line ends parse.
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Leaves *out untouched on failure. Reading stops at the first character that is not part of the
// number, so "12x" yields 12 and leaves the "x" for atEnd() to find.
bool readInt(std::istringstream& in, int* out, int min, int max)
{
    long long value = 0;
    // The wider type lets 3000000000 be read whole and then refused by the range check, before the
    // cast to int.
    if (!(in >> value) || value < min || value > max) return false;
    *out = static_cast<int>(value);
    return true;
}

// Both coordinates are checked before either is stored, so a failure leaves the point as it was.
bool readPoint(std::istringstream& in, float* x, float* y)
{
    double a = 0, b = 0;
    if (!(in >> a >> b) || !std::isfinite(a) || !std::isfinite(b)) return false;
    if (a < -100000 || a > 100000 || b < -100000 || b > 100000) return false;
    *x = static_cast<float>(a);
    *y = static_cast<float>(b);
    return true;
}

bool atEnd(std::istringstream& in)
{
    std::string rest;
    return !(in >> rest);
}

// %g keeps six significant digits and drops trailing zeros: 667 gives "667" and 1234.567 gives
// "1234.57".
std::string number(float v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

// One line (comment and blanks removed); false with `why` set when it is not a step.
bool parseLine(const std::string& line, InputStep* step, std::string* why)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "wait") {
        std::string what;
        in >> what;
        if (what == "frames") {
            step->kind = InputStep::Kind::WaitFrames;
            // The comma expression sets the reason and then returns false; the other errors here
            // use the same form.
            if (!readInt(in, &step->number, 0, kMaxFrames)) return *why = "bad frame count", false;
        } else if (what == "scene" || what == "tag") {
            step->kind = what == "scene" ? InputStep::Kind::WaitScene : InputStep::Kind::WaitTag;
            if (!readInt(in, &step->number, 0, 2147483647)) return *why = "bad tag", false;
        } else {
            return *why = "wait for frames, scene or tag", false;
        }
    } else if (word == "tap") {
        // The form is chosen by this exact text with single blanks; anything else after "tap" must
        // be two coordinates.
        if (line.compare(0, 8, "tap tag ") == 0) {
            in >> word;
            step->kind = InputStep::Kind::TapTag;
            if (!readInt(in, &step->number, 0, 2147483647)) return *why = "bad tag", false;
        } else {
            step->kind = InputStep::Kind::Tap;
            if (!readPoint(in, &step->x, &step->y)) return *why = "tap needs x y", false;
        }
    } else if (word == "drag") {
        step->kind = InputStep::Kind::Drag;
        if (!readPoint(in, &step->x, &step->y) || !readPoint(in, &step->toX, &step->toY))
            return *why = "drag needs x1 y1 x2 y2 frames", false;
        if (!readInt(in, &step->number, 1, kMaxFrames)) return *why = "bad drag frame count", false;
    } else if (word == "key") {
        step->kind = InputStep::Kind::Key;
        std::string name;
        in >> name;
        if (name == "back") {
            step->number = kBackKey;
        } else if (name == "menu") {
            step->number = kMenuKey;
        } else {
            // The code gets its own stream so that the whole word must be a number: "key 12x" is
            // refused.
            std::istringstream code(name);
            if (!readInt(code, &step->number, 1, 100000) || !atEnd(code)) return *why = "unknown key " + name, false;
        }
    } else if (word == "text") {
        step->kind = InputStep::Kind::Text;
        // The line is already trimmed, so the word starts at 0. Just one blank is skipped and
        // further ones are typed: "text  hi" gives " hi".
        size_t at = line.find("text") + 4;
        if (at < line.size() && line[at] == ' ') ++at;
        step->text = line.substr(at);
        if (step->text.empty()) return *why = "text needs something to type", false;
        // Returns before the atEnd() check, since the typed text was cut from the line and is
        // still unread in the stream.
        return true;
    } else if (word == "delete") {
        step->kind = InputStep::Kind::Delete;
    } else if (word == "return") {
        step->kind = InputStep::Kind::Return;
    } else {
        return *why = "unknown step " + word, false;
    }
    // Catches extra words, as in "tap 1 2 3".
    if (!atEnd(in)) return *why = "unexpected text after the step", false;
    return true;
}

}  // namespace

// The counterpart of parseLine: each kind is written in the form that is read there, so a new kind
// needs a branch in both.
std::string InputStep::format() const
{
    switch (kind) {
    case Kind::WaitFrames:
        return "wait frames " + std::to_string(number);
    case Kind::WaitScene:
        return "wait scene " + std::to_string(number);
    case Kind::WaitTag:
        return "wait tag " + std::to_string(number);
    case Kind::Tap:
        // The "::" is needed because the field number hides the function of that name here.
        return "tap " + ::number(x) + " " + ::number(y);
    case Kind::TapTag:
        return "tap tag " + std::to_string(number);
    case Kind::Drag:
        return "drag " + ::number(x) + " " + ::number(y) + " " + ::number(toX) + " " + ::number(toY) + " " +
               std::to_string(number);
    case Kind::Key:
        if (number == kBackKey) return "key back";
        if (number == kMenuKey) return "key menu";
        return "key " + std::to_string(number);
    case Kind::Text:
        return "text " + text;
    case Kind::Delete:
        return "delete";
    case Kind::Return:
        return "return";
    }
    // Reached only if kind holds none of the listed values.
    return std::string();
}

bool parseInputScript(const std::string& text, std::vector<InputStep>* steps, std::string* error)
{
    // Earlier contents are dropped. After a failure the vector still holds the steps read before
    // the bad line.
    steps->clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNumber;
        // A comment runs to the end of the line, except inside typed text, which is taken whole.
        std::string line = trim(raw);
        // "tap 1 2 # go" becomes "tap 1 2", while "text a#b" keeps its '#'. Without a '#', find
        // gives npos and substr takes the whole line.
        if (line.compare(0, 5, "text ") != 0) line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        InputStep step;
        std::string why;
        if (!parseLine(line, &step, &why)) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        steps->push_back(step);
    }
    return true;
}

bool loadInputScript(const std::string& path, std::vector<InputStep>* steps, std::string* error)
{
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream all;
    // An empty file yields an empty string, which parses as a script with no steps.
    all << file.rdbuf();
    if (!parseInputScript(all.str(), steps, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
