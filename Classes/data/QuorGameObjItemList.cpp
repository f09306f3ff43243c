// Item lists of awards and attachments.
#include "data/QuorGameObjItemList.h"

#include "obj_itemcnt.pb.h"

// Holds each item in its own allocation, so returned pointers survive later appends and end with
// clear or the list itself. Appending does not merge equal ids: with ids 5, 7, 5, findFirst(5)
// gives the item at 0 and findLast(5) the one at 2.
QuorGameObjItem* QuorGameObjItemList::at(int index) const
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= size()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

QuorGameObjItem* QuorGameObjItemList::findFirst(int itemId) const
{
    for (const auto& item : m_items)
        if (item->getId() == itemId) return item.get();
    return nullptr;
}

QuorGameObjItem* QuorGameObjItemList::findLast(int itemId) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->getId() == itemId) return it->get();
    return nullptr;
}

QuorGameObjItem* QuorGameObjItemList::append(int itemId, int count)
{
    m_items.push_back(std::make_unique<QuorGameObjItem>(itemId, count));
    return m_items.back().get();
}

QuorGameObjItem* QuorGameObjItemList::append(const qv::obj_itemcnt& entry)
{
    return append(entry.itemid(), entry.itemcount());
}
