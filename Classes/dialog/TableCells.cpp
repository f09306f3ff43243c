// Reused or new table cells.
#include "dialog/TableCells.h"

#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace TableCells {

// Reuses a queued cell after removing its old children, or creates one when the table is null or
// its queue gives none.
engine::TableViewCell* emptyCell(engine::TableView* table, const engine::Size& size)
{
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setContentSize(size);
    return cell;
}

}  // namespace TableCells
