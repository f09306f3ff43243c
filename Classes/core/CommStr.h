// The four text tables every user-visible text is looked up in, by position, loaded from the
// packaged (or downloaded) text files on first use.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/CommString.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

// The entries of one table in file order; an entry's position is its text id.
using CommStrArray = std::vector<engine::RefPtr<CommString>>;

// Main thread only. Never added to a scene.
class CommStr : public engine::Node {
public:
    static constexpr int TABLE_COUNT = 4;

    // The holder, made on first use, which loads the four tables ("chs/str/comm_str.txt",
    // "chs/str/name.txt", "chs/str/name1.txt", "chs/str/tip_str.txt"). A missing file leaves
    // its table empty.
    static CommStr* getCommStr();
    // Releases the holder and every table; the next getCommStr() reads the files again.
    static void removeCommStr();

    CommStr() = default;
    // Releases the tables and forgets the singleton if this is it.
    ~CommStr() override;

    // Loads the tables 0 to 3; always true.
    bool init() override;
    // Reads `file` through the search paths and appends its entries to `array`; with a null
    // `array`, a new one is made and stored in slot `table` (0..3) first.
    void InitByType(int table, const char* file, CommStrArray* array);

    // The text at position `id` of `table`; "" for an id or table out of range. Valid until
    // the tables are released.
    const char* getStr(int id, int table) const;
    // Entries in `table`; 0 for a table out of range or not loaded.
    int getStrCount(int table) const;
    // The table's entries; null for a table out of range or not loaded.
    const CommStrArray* getArray(int table) const;

    // Appends the entries of a text-table file's contents (`length` bytes; the text ends at the
    // first NUL) to `array`: an optional byte-order mark, then "number:text;" entries. Safe for
    // any bytes.
    static void parseTable(const char* data, size_t length, CommStrArray* array);

private:
    std::unique_ptr<CommStrArray> m_tables[TABLE_COUNT];
};
