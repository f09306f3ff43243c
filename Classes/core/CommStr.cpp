/*
 * Loads numbered text entries from a fixed set of files and hands the texts out by position. The
 * first getCommStr() builds the one holder, whose init() sends each file through InitByType() to
 * parseTable(), which turns the raw bytes into CommString entries. Lookups pass through
 * getArray(), which checks the table number, so a bad table or id ends in an empty answer rather
 * than a bad access. The returned texts live as long as their entries, so removeCommStr() or a
 * reload of the table can leave them dangling.
 */
#include "core/CommStr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

CommStr* s_instance = nullptr;

const char* const kTableFiles[CommStr::TABLE_COUNT] = {
    "chs/str/comm_str.txt",
    "chs/str/name.txt",
    "chs/str/name1.txt",
    "chs/str/tip_str.txt",
};

// Skips what may stand between tokens: tabs, CR LF pairs and the four characters "\r\n"
// written literally.
size_t skipSeparators(const char* text, size_t pos, size_t end)
{
    // Needs pos <= end, or the unsigned end - pos would wrap. A space, a lone CR or a lone LF is
    // no separator and stays part of the token.
    for (;;) {
        if (pos < end && text[pos] == '\t') {
            pos += 1;
        } else if (end - pos >= 2 && text[pos] == '\r' && text[pos + 1] == '\n') {
            pos += 2;
        } else if (end - pos >= 4 && std::memcmp(text + pos, "\\r\\n", 4) == 0) {
            pos += 4;
        } else {
            return pos;
        }
    }
}

// The number token as the C library reads it (leading white space, a sign, digits), kept
// inside the int range.
int parseNumber(const char* text, size_t length)
{
    // The copy gives strtol a terminator; a token without digits yields 0.
    std::string token(text, length);
    long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CommStr* CommStr::getCommStr()
{
    if (!s_instance) {
        // Stored before init() runs, so a getCommStr() made during loading gets this holder
        // instead of building a second one.
        s_instance = new CommStr();
        s_instance->init();
    }
    return s_instance;
}

void CommStr::removeCommStr()
{
    CommStr* instance = s_instance;
    s_instance = nullptr;
    if (instance) instance->release();
}

CommStr::~CommStr()
{
    // Covers a holder destroyed other than through removeCommStr(); an instance that isn't the
    // singleton leaves the pointer alone.
    if (s_instance == this) s_instance = nullptr;
}

bool CommStr::init()
{
    engine::Node::init();
    for (int table = 0; table < TABLE_COUNT; ++table) InitByType(table, kTableFiles[table], nullptr);
    return true;
}

void CommStr::InitByType(int table, const char* file, CommStrArray* array)
{
    if (!array) {
        // `table` matters only when no array is passed; with one, it is ignored.
        if (table < 0 || table >= TABLE_COUNT) return;
        // Filled before the file is opened, so a missing file leaves an empty table, not a null
        // slot. A reload drops the old entries.
        m_tables[table] = std::make_unique<CommStrArray>();
        array = m_tables[table].get();
    }
    if (!file) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    std::string contents;
    if (path.empty() || !files->readFile(path, &contents)) {
        engine::log("CommStr: text table %s not found", file);
        return;
    }
    parseTable(contents.data(), contents.size(), array);
}

void CommStr::parseTable(const char* data, size_t length, CommStrArray* array)
{
    if (!data || !array) return;
    const void* nul = std::memchr(data, '\0', length);
    size_t end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : length;
    size_t pos = 0;
    if (end >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) pos = 3;
    for (;;) {
        pos = skipSeparators(data, pos, end);
        if (pos >= end) return;
        const void* colon = std::memchr(data + pos, ':', end - pos);
        if (!colon) return;
        size_t colonPos = static_cast<size_t>(static_cast<const char*>(colon) - data);
        // For "3:Yes;" the colon is at 1, the number is 3 and the text spans 2 to 5.
        int number = parseNumber(data + pos, colonPos - pos);

        pos = skipSeparators(data, colonPos + 1, end);
        // "5:" at the very end adds no entry, while "5:;" adds one with an empty text.
        if (pos >= end) return;
        const void* semicolon = std::memchr(data + pos, ';', end - pos);
        size_t textEnd = semicolon ? static_cast<size_t>(static_cast<const char*>(semicolon) - data) : end;
        engine::RefPtr<CommString> entry(new CommString());
        entry->release();  // the handle holds the only reference
        entry->setId(number);
        entry->setString(data + pos, textEnd - pos);
        // File order alone sets the text id: gaps or repeats in the written numbers move nothing.
        array->push_back(entry);
        if (!semicolon) return;
        pos = textEnd + 1;
    }
}

const char* CommStr::getStr(int id, int table) const
{
    const CommStrArray* array = getArray(table);
    if (!array || id < 0 || static_cast<size_t>(id) >= array->size()) return "";
    const char* text = (*array)[static_cast<size_t>(id)]->getString();
    // The text is null when setString() couldn't allocate its copy.
    return text ? text : "";
}

int CommStr::getStrCount(int table) const
{
    const CommStrArray* array = getArray(table);
    return array ? static_cast<int>(array->size()) : 0;
}

const CommStrArray* CommStr::getArray(int table) const
{
    if (table < 0 || table >= TABLE_COUNT) return nullptr;
    return m_tables[table].get();
}
