/*
 * Registers a sink that appends each engine log line to a list under a mutex, so a test can read,
 * count or clear lines while other threads log.
 */
#include "support/LogCapture.h"

#include "engine/Log.h"

namespace testsupport {

LogCapture::LogCapture()
{
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    // The sink holds this object's address, so it is replaced before the members it writes to are
    // destroyed.
    engine::setLogSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

int LogCapture::count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const auto& line : m_lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

}  // namespace testsupport
