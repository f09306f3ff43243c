/*
 * Lookup and building of JSON values, where members sit in a plain vector searched linearly by
 * key.
 */
#include "engine/scene_file/JsonValue.h"

namespace engine {

const std::string& JsonValue::asString() const
{
    // Static, so the reference handed out for a non-string outlives the call.
    static const std::string empty;
    return m_type == Type::String ? m_string : empty;
}

// The returned reference points into the vector, so a later append that reallocates leaves it
// dangling; the same holds for set and addMember.
JsonValue& JsonValue::append(JsonValue value)
{
    if (m_type == Type::Null) m_type = Type::Array;
    m_elements.push_back(std::move(value));
    return m_elements.back();
}

const JsonValue* JsonValue::find(const std::string& key) const
{
    // Searched from the back, so the last of several repeated keys wins.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

JsonValue& JsonValue::set(const std::string& key, JsonValue value)
{
    if (m_type == Type::Null) m_type = Type::Object;
    for (auto& member : m_members) {
        if (member.first == key) {
            member.second = std::move(value);
            return member.second;
        }
    }
    m_members.emplace_back(key, std::move(value));
    return m_members.back().second;
}

JsonValue& JsonValue::addMember(std::string key, JsonValue value)
{
    if (m_type == Type::Null) m_type = Type::Object;
    m_members.emplace_back(std::move(key), std::move(value));
    return m_members.back().second;
}

}  // namespace engine
