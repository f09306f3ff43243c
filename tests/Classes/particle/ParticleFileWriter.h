// Writes effect files for the particle tests: one section per EmitterSpec, every block in file order,
// with the `active` lines only on the blocks that carry one.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace particletest {

// Builds the text of a particle effect file from plain structs whose defaults already describe a
// complete emitter, so a test sets just the fields it is about. effect() joins one section() per
// spec; section() prints the blocks in a fixed order and passes the numeric ones to scaled(),
// which leaves its opening lines to ranged(). Whether a block gets an `active` line is decided by
// section() through hasActive, not by the data. All the helpers append to the one stream of their
// section, so the order of the calls is the order of the lines.
struct Ranged {
    bool active = true;
    float lowMin = 0, lowMax = 0;
};

// A low range, a high range and a curve. The default curve has the single value 1 at time 0.
// Nothing ties the lengths of the two lists together: each is written with its own count, so a
// spec can hold uneven lists.
struct Scaled {
    bool active = true;
    float lowMin = 0, lowMax = 0, highMin = 0, highMax = 0;
    bool relative = false;
    std::vector<float> scaling{1};
    std::vector<float> timeline{0};

    // Collapses both ranges to v, so constant(32) writes 32 for all four bounds; the flag stays
    // true and the curve keeps its single point.
    static Scaled constant(float v)
    {
        Scaled s;
        s.lowMin = s.lowMax = s.highMin = s.highMax = v;
        return s;
    }
    // Clears just the flag. In a block with an `active` line the output then stops after "active:
    // false"; in a block without one the flag is ignored and the zero ranges are written in full.
    static Scaled off()
    {
        Scaled s;
        s.active = false;
        return s;
    }
};

struct EmitterSpec {
    std::string name = "emitter";
    // Sets the flag and leaves both bounds at 0, so by default the block is the one line "active:
    // false".
    Ranged delay{false};
    // The flag has to be given to reach the bounds in this braced list, but section() writes this
    // block without an `active` line.
    Ranged duration{true, 1000, 1000};
    int minCount = 0, maxCount = 10;
    Scaled emission = Scaled::constant(0);
    Scaled life = Scaled::constant(1000);
    Scaled lifeOffset = Scaled::off();
    Scaled xOffset = Scaled::off();
    Scaled yOffset = Scaled::off();
    std::string shape = "point";
    bool edges = false;
    std::string side = "both";
    Scaled spawnWidth = Scaled::constant(0);
    Scaled spawnHeight = Scaled::constant(0);
    Scaled scale = Scaled::constant(32);
    Scaled velocity = Scaled::off();
    Scaled angle = Scaled::off();
    Scaled rotation = Scaled::off();
    Scaled wind = Scaled::off();
    Scaled gravity = Scaled::off();
    // A flat list of numbers, not of colours: the default single white is three entries, written
    // as colors0 to colors2 under a count of 3.
    std::vector<float> tintColors{1, 1, 1};
    int tintCount = -1;  // the colour-value count written; -1 writes tintColors.size()
    std::vector<float> tintTimeline{0};
    Scaled transparency = Scaled::constant(1);
    bool attached = false, continuous = false, aligned = false, additive = false, behind = false;
    int premultiplied = -1;  // -1: no line, 0 false, 1 true
    std::string image = "particle.png";
};

inline const char* word(bool b)
{
    return b ? "true" : "false";
}

// With hasActive false the flag is neither written nor looked at, and both bounds follow whatever
// its value.
inline void ranged(std::ostringstream& out, const Ranged& v, bool hasActive)
{
    if (hasActive) out << "active: " << word(v.active) << "\n";
    // An inactive block ends with its flag line; its bounds are left out.
    if (hasActive && !v.active) return;
    out << "lowMin: " << v.lowMin << "\nlowMax: " << v.lowMax << "\n";
}

inline void scaled(std::ostringstream& out, const Scaled& v, bool hasActive)
{
    ranged(out, Ranged{v.active, v.lowMin, v.lowMax}, hasActive);
    // The early return in ranged() ends only that call, so the same test is needed here; without
    // it the high range and the curve would follow "active: false".
    if (hasActive && !v.active) return;
    out << "highMin: " << v.highMin << "\nhighMax: " << v.highMax << "\nrelative: " << word(v.relative) << "\n";
    // Count and rows come from the same list, so they agree; an empty list gives a count of 0 and
    // no rows.
    out << "scalingCount: " << v.scaling.size() << "\n";
    for (size_t i = 0; i < v.scaling.size(); ++i) out << "scaling" << i << ": " << v.scaling[i] << "\n";
    out << "timelineCount: " << v.timeline.size() << "\n";
    for (size_t i = 0; i < v.timeline.size(); ++i) out << "timeline" << i << ": " << v.timeline[i] << "\n";
}

inline std::string section(const EmitterSpec& e)
{
    std::ostringstream out;
    out << e.name << "\n- Delay -\n";
    ranged(out, e.delay, true);
    out << "- Duration - \n";
    ranged(out, e.duration, false);
    out << "- Count - \nmin: " << e.minCount << "\nmax: " << e.maxCount << "\n";
    out << "- Emission - \n";
    scaled(out, e.emission, false);
    out << "- Life - \n";
    scaled(out, e.life, false);
    out << "- Life Offset - \n";
    scaled(out, e.lifeOffset, true);
    out << "- X Offset - \n";
    scaled(out, e.xOffset, true);
    out << "- Y Offset - \n";
    scaled(out, e.yOffset, true);
    out << "- Spawn Shape - \nshape: " << e.shape << "\n";
    // These two lines belong to the ellipse alone; for another shape, edges and side have no
    // effect on the text.
    if (e.shape == "ellipse") out << "edges: " << word(e.edges) << "\nside: " << e.side << "\n";
    out << "- Spawn Width - \n";
    scaled(out, e.spawnWidth, false);
    out << "- Spawn Height - \n";
    scaled(out, e.spawnHeight, false);
    out << "- Scale - \n";
    scaled(out, e.scale, false);
    out << "- Velocity - \n";
    scaled(out, e.velocity, true);
    out << "- Angle - \n";
    scaled(out, e.angle, true);
    out << "- Rotation - \n";
    scaled(out, e.rotation, true);
    out << "- Wind - \n";
    scaled(out, e.wind, true);
    out << "- Gravity - \n";
    scaled(out, e.gravity, true);
    // A tintCount of 0 or more replaces the true count while the rows below still follow the list:
    // with 6 and the default colours, the text says 6 but holds three rows. The cast gives both
    // branches one type, and -1 does not reach it.
    out << "- Tint - \ncolorsCount: " << (e.tintCount >= 0 ? static_cast<size_t>(e.tintCount) : e.tintColors.size())
        << "\n";
    for (size_t i = 0; i < e.tintColors.size(); ++i) out << "colors" << i << ": " << e.tintColors[i] << "\n";
    out << "timelineCount: " << e.tintTimeline.size() << "\n";
    for (size_t i = 0; i < e.tintTimeline.size(); ++i) out << "timeline" << i << ": " << e.tintTimeline[i] << "\n";
    out << "- Transparency - \n";
    scaled(out, e.transparency, false);
    out << "- Options - \nattached: " << word(e.attached) << "\ncontinuous: " << word(e.continuous)
        << "\naligned: " << word(e.aligned) << "\nadditive: " << word(e.additive) << "\nbehind: " << word(e.behind)
        << "\n";
    // Three states in one int: a negative value leaves the line out, 1 writes true, and 0 or
    // another positive number writes false.
    if (e.premultiplied >= 0) out << "premultipliedAlpha: " << word(e.premultiplied == 1) << "\n";
    out << "- Image Path -\n" << e.image << "\n";
    return out.str();
}

// Sections separated by the two ignored lines, ended by an empty name line.
inline std::string effect(const std::vector<EmitterSpec>& emitters)
{
    std::string text;
    // section() already ends its last line, so two more newlines make two empty lines. An empty
    // list of emitters gives an empty text.
    for (const EmitterSpec& e : emitters) text += section(e) + "\n\n";
    return text;
}

}  // namespace particletest
