// A lookup by key over a GameRecordList for the length of one reply or load, so that merging n rows
// is not n scans of the list. It finds what the list's own first-match lookup would.
#pragma once

#include "data/GameRecordList.h"

#include <cstddef>
#include <functional>
#include <vector>

template <class Record, class Key = int> class GameRecordIndex {
public:
    // Indexes the records present now; of several with one key, the first. Room is made for
    // `incoming` more (the rows of the reply being merged), so adding them does not grow the table.
    template <class KeyOf> GameRecordIndex(const GameRecordList<Record>& list, KeyOf keyOf, int incoming = 0)
    {
        const size_t expected = static_cast<size_t>(list.size()) + static_cast<size_t>(incoming > 0 ? incoming : 0);
        resize(expected);
        for (const auto& record : list) add(keyOf(*record), record.get());
    }
    // The first record with `key`, or null.
    Record* find(const Key& key) const
    {
        for (size_t at = slotOf(key);; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (!slot.record) return nullptr;
            if (slot.key == key) return slot.record;
        }
    }
    // Records a record appended to the list under `key` (kept only when the key is new).
    void add(const Key& key, Record* record)
    {
        if (!record) return;
        if ((m_used + 1) * 2 > m_slots.size()) resize(m_slots.size());
        for (size_t at = slotOf(key);; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (!slot.record) {
                slot.key = key;
                slot.record = record;
                ++m_used;
                return;
            }
            if (slot.key == key) return;
        }
    }

private:
    // Open addressing in one array: a reply's rows are indexed without an allocation each.
    struct Slot {
        Key key{};
        Record* record = nullptr;
    };

    size_t slotOf(const Key& key) const
    {
        // The high bits of a multiplicative hash: ids that share their low bits (multiples of 100,
        // say) still spread over the table.
        const unsigned long long mixed = static_cast<unsigned long long>(std::hash<Key>()(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(mixed >> m_shift) & m_mask;
    }
    // Makes room for at least `count` records at most half the table full, keeping those held.
    void resize(size_t count)
    {
        size_t size = 16;
        while (size < count * 2 + 2) size *= 2;
        if (size <= m_slots.size()) return;
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
        m_shift = 64;
        for (size_t bits = size; bits > 1; bits >>= 1) --m_shift;
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.record) add(slot.key, slot.record);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 64;
    size_t m_used = 0;
};
