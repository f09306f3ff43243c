// Line reader over a whole particle-effect file: lines, and the value word of "key value" lines.
// Effect files come with resource updates, so every read is bounded and never fails hard.
#pragma once

#include <string>

class ParticleBufferReader {
public:
    // Longest line kept; the rest of a longer line is dropped, the next line is read normally.
    static constexpr size_t MAX_LINE = 255;

    ParticleBufferReader() = default;
    virtual ~ParticleBufferReader() = default;

    // Resolves `path` through the search paths and reads the whole file. False when it cannot be
    // read or is empty. `dir` becomes the path's part up to and including its last '/'.
    bool InitWithFile(const char* path);
    // Takes `text` as the file's content (used for contents already in memory); `dir` from `path`.
    void InitWithText(const std::string& text, const std::string& path);

    // The next line without its line feed or trailing CR, at most MAX_LINE characters; empty at the end.
    std::string readLine();
    // The second white-space-delimited word of the next line as int, float or string (0, 0.0, "" when
    // the line has none or it is not a number; numbers out of range saturate, non-finite floats read 0).
    int readInt();
    float readFloat();
    std::string readString();
    // True exactly when the second word of the next line is "true".
    bool readBool();

    // The second white-space-delimited word of a line already read.
    static std::string valueWord(const std::string& line);

    const std::string& getDir() const { return m_dir; }
    // Lines not read yet (a count read from the file never asks for more than this).
    int linesLeft() const;
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    std::string m_text;
    size_t m_pos = 0;
    std::string m_dir;
    size_t m_lineCount = 0;
    size_t m_linesRead = 0;
};
