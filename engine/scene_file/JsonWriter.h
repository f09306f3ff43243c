// Writes a JsonValue as indented JSON text that JsonReader reads back to the same value.
#pragma once

#include "engine/scene_file/JsonValue.h"

#include <string>

namespace engine {

class JsonWriter {
public:
    // Objects and arrays of containers go one member per line, indented by two spaces; arrays
    // of plain values stay on one line. Numbers use the shortest form that reads back exactly.
    static std::string write(const JsonValue& value);
};

}  // namespace engine
