// An owned list of a manager's records, in load and arrival order, with the lookups every manager
// offers: by position (null outside the list, negative positions included) and first match.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <class Record> class GameRecordList {
public:
    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    // The record at `index`, or null when `index` is negative or not below size().
    Record* at(int index) const
    {
        return index >= 0 && index < size() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    // The first record for which `match` is true, or null.
    template <class Match> Record* find(Match match) const
    {
        for (const auto& item : m_items)
            if (match(*item)) return item.get();
        return nullptr;
    }
    // Takes `record` and appends it; returns it.
    template <class R> R* append(std::unique_ptr<R> record)
    {
        R* raw = record.get();
        m_items.push_back(std::move(record));
        return raw;
    }
    // Appends a new record made with `args`; returns it.
    template <class... Args> Record* emplace(Args&&... args)
    {
        return append(std::make_unique<Record>(std::forward<Args>(args)...));
    }
    // Makes room for `count` records in all, so appending up to that many does not move the list.
    void reserve(int count)
    {
        if (count > 0) m_items.reserve(static_cast<size_t>(count));
    }
    // Deletes every record.
    void clear() { m_items.clear(); }
    // Orders the records by `before`; records that are equivalent keep their order.
    template <class Before> void stableSort(Before before)
    {
        std::stable_sort(
            m_items.begin(), m_items.end(),
            [&](const std::unique_ptr<Record>& a, const std::unique_ptr<Record>& b) { return before(*a, *b); });
    }

    typename std::vector<std::unique_ptr<Record>>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<std::unique_ptr<Record>>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<Record>> m_items;
};
