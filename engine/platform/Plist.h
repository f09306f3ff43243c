// XML property lists (version 1.0): reading into and writing from the value model. Elements: dict
// (key / value pairs), array, string, integer, real, true, false; date is read as a string and data
// as its decoded bytes. Reading never throws and never crashes on bad input.
#pragma once

#include <string>

#include "engine/platform/Value.h"

namespace engine {

class Plist {
public:
    // Parses a whole document into `root`. False, with the reason in `error`, when it is not a
    // well-formed property list; `root` is then left null.
    static bool parse(const std::string& xml, Value* root, std::string* error);
    // The root dictionary of a file (resolved through the search paths). A missing, unreadable or
    // malformed file, or one whose root is not a dictionary, gives an empty dictionary and one log line;
    // an empty file gives an empty dictionary silently.
    static ValueMap readDictionary(const std::string& name);
    // The same for a root array.
    static ValueVector readArray(const std::string& name);

    // The document for `root`, tab-indented.
    static std::string toXml(const Value& root);
    // Writes the dictionary to `path` atomically (the old file stays whole when writing fails).
    static bool writeDictionary(const ValueMap& dictionary, const std::string& path);
    static bool writeArray(const ValueVector& array, const std::string& path);
};

}  // namespace engine
