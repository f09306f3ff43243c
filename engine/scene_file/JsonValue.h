// A JSON value (null, boolean, number, string, array, object) for the engine's own text formats.
// Objects keep their members in file order.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    explicit JsonValue(bool b) : m_type(Type::Bool), m_bool(b) {}
    explicit JsonValue(double n) : m_type(Type::Number), m_number(n) {}
    explicit JsonValue(int n) : m_type(Type::Number), m_number(n) {}
    explicit JsonValue(std::string s) : m_type(Type::String), m_string(std::move(s)) {}
    explicit JsonValue(const char* s) : m_type(Type::String), m_string(s) {}
    static JsonValue array() { return JsonValue(Type::Array); }
    static JsonValue object() { return JsonValue(Type::Object); }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    // Values of the other types read as false, 0 or "".
    bool asBool() const { return m_type == Type::Bool && m_bool; }
    double asNumber() const { return m_type == Type::Number ? m_number : 0.0; }
    const std::string& asString() const;

    // Array elements (empty for a non-array). append() turns a null into an array.
    const std::vector<JsonValue>& elements() const { return m_elements; }
    JsonValue& append(JsonValue value);
    // Room for `count` elements or members, for readers that know how many follow.
    void reserveElements(size_t count) { m_elements.reserve(count); }
    void reserveMembers(size_t count) { m_members.reserve(count); }

    // Object members in order (empty for a non-object). find() returns the last member with
    // that key, or null. set() turns a null into an object and replaces an existing key.
    const std::vector<Member>& members() const { return m_members; }
    const JsonValue* find(const std::string& key) const;
    JsonValue& set(const std::string& key, JsonValue value);
    // Appends a member even when the key exists (find() then sees the new one); for readers,
    // which must not pay a search per member.
    JsonValue& addMember(std::string key, JsonValue value);

private:
    explicit JsonValue(Type t) : m_type(t) {}

    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<JsonValue> m_elements;
    std::vector<Member> m_members;
};

}  // namespace engine
