// One argument or result of a static Java call: nothing (void), a boolean, an int, or a string that may be null.
#pragma once

#include <string>
#include <variant>

namespace host {

class JavaValue {
public:
    // A void result.
    JavaValue() = default;
    static JavaValue boolean(bool value) { return JavaValue(Storage(value)); }
    static JavaValue integer(int value) { return JavaValue(Storage(value)); }
    static JavaValue string(std::string value) { return JavaValue(Storage(std::move(value))); }
    // A Java string reference that is null.
    static JavaValue nullString() { return JavaValue(Storage(NullString{})); }
    // A string from C: null stays null.
    static JavaValue fromCString(const char* text) { return text ? string(text) : nullString(); }

    bool isVoid() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_value); }
    bool isInteger() const { return std::holds_alternative<int>(m_value); }
    // True for a string, null or not.
    bool isString() const { return isNonNullString() || std::holds_alternative<NullString>(m_value); }
    bool isNonNullString() const { return std::holds_alternative<std::string>(m_value); }

    // Each accessor gives the type's zero value (false, 0, null) when the value holds another type.
    bool asBoolean() const { return isBoolean() ? std::get<bool>(m_value) : false; }
    int asInteger() const { return isInteger() ? std::get<int>(m_value) : 0; }
    // The text, or null for a null string or another type; valid while this value lives.
    const char* asCString() const { return isNonNullString() ? std::get<std::string>(m_value).c_str() : nullptr; }
    std::string asString() const { return isNonNullString() ? std::get<std::string>(m_value) : std::string(); }

    bool operator==(const JavaValue& other) const { return m_value == other.m_value; }
    bool operator!=(const JavaValue& other) const { return !(*this == other); }

private:
    struct NullString {
        bool operator==(const NullString&) const { return true; }
    };
    using Storage = std::variant<std::monostate, bool, int, std::string, NullString>;
    explicit JavaValue(Storage value) : m_value(std::move(value)) {}

    Storage m_value;
};

}  // namespace host
