/*
 * Decides from the status and the Content-Range header whether a response body fits a partly
 * downloaded file. onHeader takes the header lines in order and keeps only the range start; decide
 * compares that with the local size, so it has to come after the final response's headers.
 */
#include "core/GameAssetsResponse.h"

#include <cstring>

bool GameAssetsResponse::startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

long long GameAssetsResponse::parseContentRangeStart(std::string_view line)
{
    if (!startsWithNoCase(line, "content-range:")) return -1;
    line.remove_prefix(std::strlen("content-range:"));
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!startsWithNoCase(line, "bytes")) return -1;
    line.remove_prefix(5);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    long long start = 0;
    size_t digits = 0;
    // At most 18 digits, so the number can't overflow.
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 18) {
        start = start * 10 + (line[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits >= line.size() || line[digits] != '-') return -1;
    return start;
}

void GameAssetsResponse::onHeader(std::string_view line)
{
    if (startsWithNoCase(line, "http/")) {
        m_contentRangeStart = -1;
    } else if (startsWithNoCase(line, "content-range:")) {
        m_contentRangeStart = parseContentRangeStart(line);
    }
}

GameAssetsResponse::Verdict GameAssetsResponse::decide(long status, long long localBytes) const
{
    // With 500 bytes on disk the range must start at 500, or the file would get a gap or an
    // overlap.
    if (status == 206) return m_contentRangeStart >= 0 && m_contentRangeStart == localBytes ? TAKE : REFUSE;
    if (status == 200) return localBytes > 0 ? RESTART : TAKE;
    return REFUSE;
}
