// What a table view asks its owner: how many cells, how big each is, and the cell for an index.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    // The size of cell `idx`; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, int idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table)
    {
        (void)table;
        return Size::ZERO;
    }
    // The cell to show at `idx`: a dequeued one (TableView::dequeueCell) refilled, or a new one
    // (autoreleased). The table places it and adds it to its container.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

}  // namespace engine
