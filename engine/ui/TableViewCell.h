// One row (or column) of a table view. The table sets its index while it shows the cell and
// resets it when the cell goes back to the reuse queue.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr int INVALID_INDEX = -1;

    TableViewCell() = default;
    static TableViewCell* create();

    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    // Marks the cell as unused (index INVALID_INDEX).
    void reset() { m_idx = INVALID_INDEX; }

private:
    int m_idx = INVALID_INDEX;
};

}  // namespace engine
