// The grid lists of the lobby (shop cards, star list, sprite choice, check-in days): a table view's
// data source that puts k cards in each row. Row r shows the cards r*k to r*k + k - 1; card j of a row
// is centred in the j-th of k equal columns of the cell, at half the cell's height.
//
// How a screen uses it: keep a GridTableSource member built with (k, cell size, card factory), hand
// it to engine::TableView::create(&source, view size), setCount(n) and reloadData(). The factory
// builds card `index` (autoreleased); copy what the card shows from the record, keep no pointer to it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/TableViewDataSource.h"

#include <functional>

namespace engine {
class Node;
}

class GridTableSource : public engine::TableViewDataSource {
public:
    using CardFactory = std::function<engine::Node*(int index)>;

    GridTableSource(int perRow, const engine::Size& cellSize, CardFactory factory);

    void setCount(int count) { m_count = count < 0 ? 0 : count; }
    int getCount() const { return m_count; }
    int getPerRow() const { return m_perRow; }
    // Rows needed for the cards: ceil(count / k).
    int rowCount() const { return (m_count + m_perRow - 1) / m_perRow; }
    // The centre of column `column` in a cell.
    engine::Vec2 cardCentre(int column) const;

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    // Refills a dequeued cell (or a new one) with the row's cards, each tagged with its index.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int row) override;

private:
    int m_perRow;
    engine::Size m_cellSize;
    CardFactory m_factory;
    int m_count = 0;
};
