// Reading of effect files: whole file in memory, line cuts, the second word of value lines.
#include "particle/ParticleBufferReader.h"

#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A line feed is not counted as space: readLine has already cut lines there, so a word from a read
// line cannot span two lines.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The second white-space-delimited word of `line`.
std::string secondWord(const std::string& line)
{
    // For "life 12 x" the loops pass "life" and the blank, start at 5 and stop at 7, giving "12".
    // A line with one word or none leaves start equal to n, where substr is still legal and
    // returns an empty string.
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    while (i < n && !isSpace(line[i])) ++i;
    while (i < n && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    return line.substr(start, i - start);
}

}  // namespace

bool ParticleBufferReader::InitWithFile(const char* path)
{
    if (!path) return false;
    std::string text;
    if (!engine::FileUtils::getInstance()->readFile(path, &text) || text.empty()) return false;
    InitWithText(text, path);
    return true;
}

void ParticleBufferReader::InitWithText(const std::string& text, const std::string& path)
{
    // Every counter restarts here, so one reader can be used for several texts in turn.
    m_text = text;
    m_pos = 0;
    m_linesRead = 0;
    m_lineCount = 0;
    for (char c : m_text)
        if (c == '\n') ++m_lineCount;
    // A last line without a line feed counts too: "a\nb" and "a\nb\n" both give 2.
    if (!m_text.empty() && m_text.back() != '\n') ++m_lineCount;
    size_t slash = path.rfind('/');
    // "fx/fire.txt" gives "fx/"; a bare file name gives an empty folder.
    m_dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ParticleBufferReader::readLine()
{
    // A blank line also comes back empty, but moves the position on; atEnd tells the two apart.
    if (m_pos >= m_text.size()) return std::string();
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string::npos) end = m_text.size();
    size_t len = end - m_pos;
    // Files written on desktops end lines with CR LF.
    if (len > 0 && m_text[m_pos + len - 1] == '\r') --len;
    if (len > MAX_LINE) len = MAX_LINE;
    std::string line = m_text.substr(m_pos, len);
    // The step uses end, not len, so a dropped CR or the cut tail of a long line is not read as
    // the next line.
    m_pos = end < m_text.size() ? end + 1 : end;
    ++m_linesRead;
    return line;
}

int ParticleBufferReader::readInt()
{
    std::string word = secondWord(readLine());
    if (word.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    // Parsing stops at the first character that does not fit, so "12.7" reads as 12.
    long v = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float ParticleBufferReader::readFloat()
{
    std::string word = secondWord(readLine());
    if (word.empty()) return 0.0f;
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    if (end == word.c_str() || !std::isfinite(v)) return 0.0f;
    return v;
}

std::string ParticleBufferReader::valueWord(const std::string& line)
{
    return secondWord(line);
}

std::string ParticleBufferReader::readString()
{
    return secondWord(readLine());
}

bool ParticleBufferReader::readBool()
{
    return secondWord(readLine()) == "true";
}

int ParticleBufferReader::linesLeft() const
{
    // The counts are unsigned, so they are compared first; a bare subtraction could wrap to a huge
    // number.
    size_t left = m_lineCount > m_linesRead ? m_lineCount - m_linesRead : 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}
