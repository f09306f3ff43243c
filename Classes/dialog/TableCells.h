// The cell a table's data source fills: a cell from the table's reuse queue, emptied, or a new one.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class TableView;
class TableViewCell;
}  // namespace engine

namespace TableCells {

// An empty cell of `size` for `table` (autoreleased).
engine::TableViewCell* emptyCell(engine::TableView* table, const engine::Size& size);

}  // namespace TableCells
