// The peer's scripted replies: one file per reply type in the data folder ("rsp_login.txt" holds the
// qv.rsp_login it answers with), in the protocol's text form, with ${name} placeholders filled in from
// the peer's variables (its ports and host). Tests may replace a reply's text for one run.
#pragma once

#include "tests/peer/PeerSchema.h"

#include <map>
#include <memory>
#include <string>

namespace qvpeer {

class PeerScript {
public:
    explicit PeerScript(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

    // Sets the value of ${name}.
    void setVar(const std::string& name, const std::string& value) { m_vars[name] = value; }
    // Replaces the script of `typeName` ("qv.rsp_login") with `text`; later replies use it.
    void setText(const std::string& typeName, const std::string& text) { m_overrides[typeName] = text; }
    // Forgets every replacement made with setText.
    void clearTexts() { m_overrides.clear(); }

    // Whether a script exists for `typeName`.
    bool has(const std::string& typeName) const;
    // The scripted message of `typeName`, placeholders filled; null with `error` when there is no
    // script, a placeholder is unknown, or the text does not read.
    std::unique_ptr<google::protobuf::Message> build(const PeerSchema& schema, const std::string& typeName,
                                                     std::string* error) const;

    // `text` with its placeholders filled; false with `error` for an unknown or unterminated one.
    bool expand(const std::string& text, std::string* out, std::string* error) const { return fill(text, out, error); }

    // The path of the file that scripts `typeName`: the data folder, then the name without "qv.".
    std::string pathOf(const std::string& typeName) const;

private:
    bool text(const std::string& typeName, std::string* out) const;
    bool fill(const std::string& text, std::string* out, std::string* error) const;

    std::string m_dataDir;
    std::map<std::string, std::string> m_vars;
    std::map<std::string, std::string> m_overrides;
};

}  // namespace qvpeer
