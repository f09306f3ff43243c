// A base for data managers that load themselves: a load operation and a completion flag.
#pragma once

class GameBaseDataMgr {
public:
    GameBaseDataMgr() = default;
    virtual ~GameBaseDataMgr() = default;

    // Loads the manager's data; the base has nothing to load and returns false.
    virtual bool load() { return false; }
    // The completion flag: false until a derived manager sets it.
    virtual bool isComplete() const { return m_complete; }

protected:
    bool m_complete = false;
};
