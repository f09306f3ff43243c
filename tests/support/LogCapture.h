// Collects the engine's log lines for the lifetime of the object.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    std::vector<std::string> lines() const;
    // Number of captured lines that contain `text`.
    int count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace testsupport
