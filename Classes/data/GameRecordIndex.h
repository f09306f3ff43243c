// A lookup by key over a GameRecordList for the length of one reply or load, so that merging n rows
// is not n scans of the list. It finds what the list's own first-match lookup would.
#pragma once

#include "data/GameRecordList.h"

#include <unordered_map>

template <class Record, class Key = int> class GameRecordIndex {
public:
    // Indexes the records present now; of several with one key, the first. Room is made for
    // `incoming` more (the rows of the reply being merged), so adding them does not rehash.
    template <class KeyOf> GameRecordIndex(const GameRecordList<Record>& list, KeyOf keyOf, int incoming = 0)
    {
        m_records.reserve(static_cast<size_t>(list.size()) + static_cast<size_t>(incoming > 0 ? incoming : 0));
        for (const auto& record : list) m_records.emplace(keyOf(*record), record.get());
    }
    // The first record with `key`, or null.
    Record* find(const Key& key) const
    {
        auto it = m_records.find(key);
        return it == m_records.end() ? nullptr : it->second;
    }
    // Records a record appended to the list under `key` (kept only when the key is new).
    void add(const Key& key, Record* record) { m_records.emplace(key, record); }

private:
    std::unordered_map<Key, Record*> m_records;
};
