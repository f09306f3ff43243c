// Grid rows of cards for table views.
#include "dialog/GridTableSource.h"

#include "engine/nodes/Node.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

// Maps a flat run of card indices onto table rows, building cards through the factory when the
// table asks for a row. Raising perRow to at least 1 keeps the row count and column width from
// dividing by zero.
GridTableSource::GridTableSource(int perRow, const engine::Size& cellSize, CardFactory factory)
    : m_perRow(perRow < 1 ? 1 : perRow), m_cellSize(cellSize), m_factory(std::move(factory))
{
}

engine::Vec2 GridTableSource::cardCentre(int column) const
{
    const float columnWidth = m_cellSize.width / static_cast<float>(m_perRow);
    // With a cell 600 wide and 3 cards per row, column 1 is centred at 200 * 1.5 = 300.
    return engine::Vec2(columnWidth * (static_cast<float>(column) + 0.5f), m_cellSize.height / 2);
}

int GridTableSource::numberOfCellsInTableView(engine::TableView*)
{
    return rowCount();
}

engine::Size GridTableSource::cellSizeForTable(engine::TableView*)
{
    return m_cellSize;
}

engine::TableViewCell* GridTableSource::tableCellAtIndex(engine::TableView* table, int row)
{
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still holds the cards of the row it showed before.
    cell->removeAllChildrenWithCleanup(true);
    cell->setContentSize(m_cellSize);
    for (int column = 0; column < m_perRow; ++column) {
        const int index = row * m_perRow + column;
        // Ends a partly filled last row: with 7 cards, 3 per row, row 2 places card 6 and stops at
        // 7.
        if (index < 0 || index >= m_count) break;
        engine::Node* card = m_factory ? m_factory(index) : nullptr;
        if (!card) continue;
        card->setPosition(cardCentre(column));
        cell->addChild(card, 0, index);
    }
    return cell;
}
