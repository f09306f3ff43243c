// Scripted replies of the loopback peer.
#include "tests/peer/PeerScript.h"

#include <fstream>
#include <sstream>

namespace qvpeer {

std::string PeerScript::pathOf(const std::string& typeName) const
{
    // With the data folder "data", "qv.rsp_login" gives "data/rsp_login.txt". A name without the
    // prefix is used whole.
    const std::string shortName = typeName.compare(0, 3, "qv.") == 0 ? typeName.substr(3) : typeName;
    return m_dataDir + "/" + shortName + ".txt";
}

bool PeerScript::text(const std::string& typeName, std::string* out) const
{
    // A replacement set by a test wins over the file, and then the file need not exist.
    auto found = m_overrides.find(typeName);
    if (found != m_overrides.end()) {
        *out = found->second;
        return true;
    }
    // The file is opened again on each call, so an edited script takes effect with the next reply.
    std::ifstream in(pathOf(typeName));
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    *out = content.str();
    return true;
}

bool PeerScript::has(const std::string& typeName) const
{
    // The text is read but not filled or parsed, so this can be true for a script that build
    // rejects.
    std::string ignored;
    return text(typeName, &ignored);
}

bool PeerScript::fill(const std::string& text, std::string* out, std::string* error) const
{
    // `out` is cleared first, so it must not be the same string as `text`. On failure it keeps
    // what was filled so far. `error` must not be null here.
    out->clear();
    size_t at = 0;
    while (true) {
        const size_t open = text.find("${", at);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            *error = "unterminated ${ placeholder";
            return false;
        }
        // In "port: ${port}" the opening is at 6 and the brace at 12, so the name is the 12 - 6 -
        // 2 = 4 characters from 8.
        const std::string name = text.substr(open + 2, close - open - 2);
        auto var = m_vars.find(name);
        if (var == m_vars.end()) {
            *error = "unknown placeholder ${" + name + "}";
            return false;
        }
        *out += text.substr(at, open - at) + var->second;
        // The search goes on after the closing brace in the source text, so a "${" inside a
        // variable's value is not expanded.
        at = close + 1;
    }
    *out += text.substr(at);
    return true;
}

std::unique_ptr<google::protobuf::Message> PeerScript::build(const PeerSchema& schema, const std::string& typeName,
                                                             std::string* error) const
{
    std::string raw, filled, why;
    if (!text(typeName, &raw)) {
        if (error) *error = "no script for " + typeName + " (" + pathOf(typeName) + ")";
        return nullptr;
    }
    if (!fill(raw, &filled, &why)) {
        if (error) *error = pathOf(typeName) + ": " + why;
        return nullptr;
    }
    return schema.fromText(typeName, filled, error);
}

}  // namespace qvpeer
