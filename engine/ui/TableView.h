// A scroll view that shows a list of cells from a data source, making only the visible ones:
// cells that scroll out go to a reuse queue (dequeueCell), so a long list costs a screenful of
// nodes. Vertical lists fill from the top (TopDown, the default) or from the bottom; horizontal
// lists fill from the left.
#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    TableView() = default;
    // A vertical table of `viewSize`, filled top-down and scrolled to its first cell, with the
    // data source's cells loaded. `dataSource` is not owned.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll-view delegate. Not owned.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    // Changing the fill order or direction reloads and scrolls to the first cell.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setDirection(Direction direction);

    // Asks the data source again for the count and sizes and rebuilds the visible cells. The
    // content offset is kept (the first reload scrolls to the first cell). Called from inside
    // the data source's tableCellAtIndex, it runs once the current layout is done.
    void reloadData();
    // One cell added at `idx` (0 to the count) or taken away, after the data source's count and
    // sizes already say so: only the new cell is asked for, the visible cells keep their nodes and
    // move to their new places. From inside the data source's tableCellAtIndex they reload instead.
    void insertCellAtIndex(int idx);
    void removeCellAtIndex(int idx);
    // A cell from the reuse queue (autoreleased), or null when the queue is empty.
    TableViewCell* dequeueCell();
    // The visible cell with that index, or null.
    TableViewCell* cellAtIndex(int idx) const;
    // The index of the cell at a point of the container, or -1 outside every cell.
    int indexFromOffset(const Vec2& containerPoint) const;
    // The bottom-left corner of cell `idx` in the container.
    Vec2 offsetFromIndex(int idx) const;
    int getCellCount() const { return static_cast<int>(m_positions.empty() ? 0 : m_positions.size() - 1); }
    size_t getUsedCellCount() const { return m_used.size(); }
    size_t getFreeCellCount() const { return m_freed.size(); }

    void onTouchEnded(Touch* touch, Event* event) override;
    // Emptying the container also sends the visible cells back to the reuse queue.
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    void onScroll() override;

private:
    // Distance along the fill direction from the first cell's edge to a container point.
    float distanceFromStart(const Vec2& containerPoint) const;
    int indexForDistance(float distance) const;
    void recycle(TableViewCell* cell);
    void layoutCells();
    void scrollToFirstCell();
    float cellExtent(int idx);
    void resizeContainer();
    // Puts the visible cells at the places of their (shifted) indices and lays the view out again.
    void placeUsedCells();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    std::vector<float> m_positions;       // start of each cell along the fill direction, then the total
    std::vector<TableViewCell*> m_used;   // visible cells (children of the container), retained
    std::vector<TableViewCell*> m_freed;  // the reuse queue, retained
    bool m_firstReload = true;
    bool m_layingOut = false;
    bool m_reloadPending = false;    // reloadData asked for by the data source during layout
    bool m_relayoutPending = false;  // the offset changed during layout
    bool m_relayingOut = false;
};

}  // namespace engine
