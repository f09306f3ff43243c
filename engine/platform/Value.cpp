/*
 * Implements a tagged value: m_type says which member counts, and each conversion switches on it.
 * Scalars sit directly in the object, while dictionaries and arrays are held through owning
 * pointers, so copying a value copies the whole tree below it. Text is turned into integers by
 * leadingInteger, which asInt64 and asBool share, and asInt clamps the result of asInt64.
 * Conversions do not change the value, but the mutable container accessors replace one of another
 * kind.
 */
#include "engine/platform/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// Skips blanks, takes at most one sign and then reads digits up to the first other character: "
// -42px" gives -42, while "+-5" and "px" give 0. Characters are cast to unsigned char because the
// ctype functions are undefined for negative values.
int64_t leadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. With value
        // 922337203685477580, digit 7 still fits and gives INT64_MAX, while digit 8 saturates; for
        // a negative text that yields INT64_MIN, which is exactly right for -9223372036854775808.
        if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

Value::Value(const char* text) : m_type(Type::String), m_string(text ? text : "") {}
Value::Value(std::string text) : m_type(Type::String), m_string(std::move(text)) {}
Value::Value(int number) : m_type(Type::Integer), m_integer(number) {}
Value::Value(int64_t number) : m_type(Type::Integer), m_integer(number) {}
Value::Value(double number) : m_type(Type::Real), m_real(number) {}
Value::Value(bool flag) : m_type(Type::Boolean), m_boolean(flag) {}
Value::Value(ValueMap map) : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(map))) {}
Value::Value(ValueVector vector) : m_type(Type::Vector), m_vector(std::make_unique<ValueVector>(std::move(vector))) {}

Value::Value(const Value& other)
    : m_type(other.m_type), m_string(other.m_string), m_integer(other.m_integer), m_real(other.m_real),
      m_boolean(other.m_boolean), m_map(other.m_map ? std::make_unique<ValueMap>(*other.m_map) : nullptr),
      m_vector(other.m_vector ? std::make_unique<ValueVector>(*other.m_vector) : nullptr)
{
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // The full copy comes first because `other` may live inside this value's own dictionary or
        // array, which the move then frees. It also leaves this value unchanged if copying throws.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string Value::asString() const
{
    switch (m_type) {
    case Type::String:
        return m_string;
    case Type::Integer:
        return std::to_string(m_integer);
    case Type::Real: {
        char buffer[32];
        // Tries more digits until the text reads back as the same double: 0.1 stops at precision
        // 6, while 1.0/3 needs 16. Seventeen digits are enough for every finite double, and the
        // longest such text fits the buffer. NaN never equals itself, so it runs through all
        // precisions and keeps the last text.
        for (int precision = 6; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, m_real);
            if (std::strtod(buffer, nullptr) == m_real) break;
        }
        return buffer;
    }
    case Type::Boolean:
        return m_boolean ? "true" : "false";
    default:
        return std::string();
    }
}

int64_t Value::asInt64() const
{
    switch (m_type) {
    case Type::String:
        return leadingInteger(m_string);
    case Type::Integer:
        return m_integer;
    case Type::Real:
        if (!std::isfinite(m_real)) return 0;
        // Converting an out-of-range double to an integer is undefined. The limit lies a little
        // below 2^63 (about 9.223e18), so values between the two saturate as well.
        if (m_real >= 9.2e18) return INT64_MAX;
        if (m_real <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(m_real);
    case Type::Boolean:
        return m_boolean ? 1 : 0;
    default:
        return 0;
    }
}

int Value::asInt() const
{
    int64_t v = asInt64();
    // Clamped instead of cut to the low bits: 3000000000 becomes 2147483647.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double Value::asDouble() const
{
    switch (m_type) {
    case Type::String:
        return std::strtod(m_string.c_str(), nullptr);
    case Type::Integer:
        return static_cast<double>(m_integer);
    case Type::Real:
        return m_real;
    case Type::Boolean:
        return m_boolean ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

bool Value::asBool() const
{
    switch (m_type) {
    case Type::String:
        // The words are case-sensitive, so "TRUE" is false. Other text counts by its integer part:
        // "2x" is true, but "0.5" is false although the real 0.5 is true.
        return m_string == "true" || m_string == "yes" || leadingInteger(m_string) != 0;
    case Type::Integer:
        return m_integer != 0;
    case Type::Real:
        return m_real != 0.0;
    case Type::Boolean:
        return m_boolean;
    default:
        return false;
    }
}

const ValueMap& Value::asValueMap() const
{
    // One shared empty map lets a value of another kind return a reference that stays valid.
    static const ValueMap empty;
    return m_type == Type::Map ? *m_map : empty;
}

const ValueVector& Value::asValueVector() const
{
    static const ValueVector empty;
    return m_type == Type::Vector ? *m_vector : empty;
}

ValueMap& Value::asValueMap()
{
    // Discards whatever was held, so a null value can be filled as a dictionary straight away.
    if (m_type != Type::Map) *this = Value(ValueMap());
    return *m_map;
}

ValueVector& Value::asValueVector()
{
    if (m_type != Type::Vector) *this = Value(ValueVector());
    return *m_vector;
}

bool Value::operator==(const Value& other) const
{
    // There is no conversion between kinds: integer 1 and real 1.0 are unequal. Containers compare
    // their elements through this same operator, down the whole tree.
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::String:
        return m_string == other.m_string;
    case Type::Integer:
        return m_integer == other.m_integer;
    case Type::Real:
        return m_real == other.m_real;
    case Type::Boolean:
        return m_boolean == other.m_boolean;
    case Type::Map:
        return *m_map == *other.m_map;
    case Type::Vector:
        return *m_vector == *other.m_vector;
    }
    return false;
}

}  // namespace engine
