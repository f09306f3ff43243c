// Writes and checks scene files (engine/scene_file/FORMAT.md) from the command line, for maps
// made by hand when the resource pack is not at hand.
#include "engine/scene_file/SceneFileReader.h"
#include "engine/scene_file/SceneFileWriter.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(
        stderr,
        "usage:\n"
        "  scene_file_tool write OUT.csb WIDTH HEIGHT [items...]\n"
        "    --node TAG X Y W H [Z]      a plain node (buildings, bushes, layers)\n"
        "    --sprite TAG X Y PICTURE    a sprite of a picture file, or of a frame when PICTURE starts with '#'\n"
        "  scene_file_tool dump FILE.csb\n"
        "The root gets the size WIDTH x HEIGHT, and a first child with tag 5555 of the same size.\n");
    // Exit code 2 marks wrong arguments, apart from 1 for a file that could not be read or
    // written.
    return 2;
}

bool toFloat(const char* s, float& out)
{
    char* end = nullptr;
    // strtod sets errno on a range error but never resets it, so an old value would refuse a good
    // number.
    errno = 0;
    double v = std::strtod(s, &end);
    // end == s catches text without a number, *end catches a tail as in "12px", and isfinite is
    // needed because strtod accepts "nan" and "inf".
    if (errno || end == s || *end || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

bool toInt(const char* s, int& out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // Where long is wider than int, a value such as 3000000000 parses without error, so the int
    // range is checked before the cast.
    if (errno || end == s || *end || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

void dump(const engine::SceneFileNode& n, int depth)
{
    // The empty string padded to depth * 2 columns makes the indent: none for the root, four
    // spaces for a grandchild.
    std::printf("%*stag %d name \"%s\" pos (%g, %g) size (%g x %g) z %d", depth * 2, "", n.tag, n.name.c_str(), n.x,
                n.y, n.width, n.height, n.z);
    if (n.hasAnchor) std::printf(" anchor (%g, %g)", n.anchorX, n.anchorY);
    if (!n.spriteFile.empty()) std::printf(" file \"%s\"", n.spriteFile.c_str());
    if (!n.spriteFrame.empty()) std::printf(" frame \"%s\"", n.spriteFrame.c_str());
    std::printf("\n");
    for (const auto& c : n.children) dump(c, depth + 1);
}

int write(int argc, char** argv)
{
    if (argc < 5) return usage();
    engine::SceneFileNode root;
    if (!toFloat(argv[3], root.width) || !toFloat(argv[4], root.height) || root.width < 0 || root.height < 0)
        return usage();
    engine::SceneFileNode size;
    size.tag = 5555;
    size.name = "mapSize";
    size.width = root.width;
    size.height = root.height;
    // Added before any item is read, so it stays the first child whatever the command line holds.
    root.children.push_back(size);

    // The loop has no step of its own: each branch moves i past the item it read, and anything
    // unknown or cut short ends in usage().
    for (int i = 5; i < argc;) {
        engine::SceneFileNode n;
        // i + 5 < argc makes sure all five values exist: with "--node" at 5, argc must be at least
        // 11.
        if (std::strcmp(argv[i], "--node") == 0 && i + 5 < argc) {
            if (!toInt(argv[i + 1], n.tag) || !toFloat(argv[i + 2], n.x) || !toFloat(argv[i + 3], n.y) ||
                !toFloat(argv[i + 4], n.width) || !toFloat(argv[i + 5], n.height) || n.width < 0 || n.height < 0)
                return usage();
            i += 6;
            // Z is optional, so the next argument is taken as Z unless it starts with two dashes.
            // "-3" has only one and is read as a negative Z.
            if (i < argc && std::strncmp(argv[i], "--", 2) != 0) {
                if (!toInt(argv[i], n.z)) return usage();
                ++i;
            }
        } else if (std::strcmp(argv[i], "--sprite") == 0 && i + 4 < argc) {
            if (!toInt(argv[i + 1], n.tag) || !toFloat(argv[i + 2], n.x) || !toFloat(argv[i + 3], n.y)) return usage();
            std::string picture = argv[i + 4];
            // Refuses a sprite without a name, and makes picture[0] below a real character.
            if (picture.empty() || picture == "#") return usage();
            if (picture[0] == '#') {
                // The "#" is only a marker and is not stored: "#tree.png" becomes the frame
                // "tree.png".
                n.spriteFrame = picture.substr(1);
            } else {
                n.spriteFile = picture;
            }
            i += 5;
        } else {
            return usage();
        }
        root.children.push_back(n);
    }
    // Reached only once all items have parsed, so a mistake in the arguments leaves an existing
    // output file as it was.
    return engine::SceneFileWriter::writeFile(argv[2], root) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // write() checks its own argument count because its items vary in number, while dump takes
    // exactly one file.
    if (argc >= 2 && std::strcmp(argv[1], "write") == 0) return write(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        auto root = engine::SceneFileReader::readFile(argv[2]);
        if (!root) return 1;
        dump(*root, 0);
        return 0;
    }
    return usage();
}
