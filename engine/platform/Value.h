// The value model of property lists and stored settings: null, string, integer, real, boolean,
// dictionary (string keys) or array. Conversions between kinds never fail; they give a neutral value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Map, Vector };

    Value() = default;
    Value(const char* text);    // NOLINT: implicit, values are built from literals
    Value(std::string text);    // NOLINT
    Value(int number);          // NOLINT
    Value(int64_t number);      // NOLINT
    Value(double number);       // NOLINT
    Value(bool flag);           // NOLINT
    Value(ValueMap map);        // NOLINT
    Value(ValueVector vector);  // NOLINT
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value() = default;

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    // Strings as they are; integers in decimal; reals in the shortest form that reads back the same;
    // booleans "true" / "false"; null, dictionaries and arrays empty.
    std::string asString() const;
    // Strings by their leading decimal digits (after blanks and an optional sign; 0 when none, clamped
    // to the int range); reals truncated; booleans 0 / 1.
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    // Strings "true" and "yes" or a non-zero leading number; non-zero numbers.
    bool asBool() const;
    // The dictionary or array held, or an empty one.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    // Mutable access; a value of another kind becomes an empty dictionary (array) first.
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type m_type = Type::Null;
    std::string m_string;
    int64_t m_integer = 0;
    double m_real = 0.0;
    bool m_boolean = false;
    std::unique_ptr<ValueMap> m_map;
    std::unique_ptr<ValueVector> m_vector;
};

// The leading-digits integer conversion of a text (see Value::asInt), without the int clamp.
int64_t leadingInteger(const std::string& text);

}  // namespace engine
