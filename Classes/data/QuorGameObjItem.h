// An item id and a count (an obj_itemcnt pair): awards, boxes, costs and mail attachments.
#pragma once

// Owned by whatever list holds it.
class QuorGameObjItem {
public:
    QuorGameObjItem() = default;
    QuorGameObjItem(int id, int count) : m_id(id), m_count(count) {}
    virtual ~QuorGameObjItem() = default;

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }

private:
    int m_id = 0;
    int m_count = 0;
};
