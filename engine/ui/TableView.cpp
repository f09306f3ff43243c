/*
 * Lays out a scrolling list that builds only the cells in view and reuses the rest. reloadData
 * turns the data source's count and sizes into m_positions, a running sum of cell starts ending
 * with the total, and geometry and hit tests read that. Offset changes arrive through onScroll in
 * layoutCells, which recycles cells that left the view and then asks the source for the missing
 * ones. One retained reference per cell moves between m_used and m_freed. Reloads and scrolls
 * requested by the source during a layout are only flagged, and run when it finishes.
 */
#include "engine/ui/TableView.h"

#include "engine/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Both and None count as vertical here.
bool isHorizontal(ScrollView::Direction d)
{
    return d == ScrollView::Direction::Horizontal;
}

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    auto* table = new (std::nothrow) TableView();
    if (table && table->initWithViewSize(viewSize, container)) {
        table->autorelease();
        // Must precede reloadData: a reload without a source counts zero cells and uses up
        // m_firstReload, so a later one wouldn't scroll to the first cell.
        table->setDataSource(dataSource);
        table->reloadData();
        return table;
    }
    delete table;
    return nullptr;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    // The base setter only stores the value; the table's own would also arm the first-cell scroll
    // and reload if a source were set.
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

TableView::~TableView()
{
    for (TableViewCell* cell : m_used) cell->release();
    for (TableViewCell* cell : m_freed) cell->release();
}

// Hides the base setter, which isn't virtual. The same object is kept twice: typed here for cell
// taps, and in the base for scroll notices.
void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    // Makes the next reload scroll to the first cell, even if that reload only comes after a data
    // source is set.
    m_firstReload = true;
    if (m_dataSource) reloadData();
}

void TableView::setDirection(Direction direction)
{
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    m_firstReload = true;
    if (m_dataSource) reloadData();
}

void TableView::reloadData()
{
    if (m_layingOut) {
        m_reloadPending = true;
        return;
    }
    // Holds the table alive while the data source and the scroll callbacks run, since they may
    // drop the last outside reference.
    RefPtr<TableView> keep(this);
    // Iterates over a copy, so the loop stays valid if removing a cell from its parent leads back
    // into m_used.
    for (TableViewCell* cell : std::vector<TableViewCell*>(m_used)) recycle(cell);
    m_used.clear();

    // Sizes 40 and 60 give {0, 40, 100}: one entry more than there are cells, so cell i spans
    // entries i to i + 1.
    m_positions.assign(1, 0.0f);
    int count = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    m_positions.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) m_positions.push_back(m_positions.back() + cellExtent(i));
    resizeContainer();
    if (m_firstReload) {
        m_firstReload = false;
        scrollToFirstCell();  // lays the cells out through onScroll
    } else {
        layoutCells();
    }
}

float TableView::cellExtent(int idx)
{
    Size size = m_dataSource->tableCellSizeForIndex(this, idx);
    float extent = isHorizontal(getDirection()) ? size.width : size.height;
    // Negative, infinite or NaN sizes become 0, which keeps m_positions ascending as the binary
    // search in indexForDistance requires.
    return std::isfinite(extent) && extent >= 0 ? extent : 0;
}

void TableView::resizeContainer()
{
    Node* container = getContainer();
    if (!container) return;
    float total = m_positions.back();
    const Size& view = getViewSize();
    // Across the list the container takes the view's own size; only the fill direction grows with
    // the cells.
    container->setContentSize(isHorizontal(getDirection()) ? Size(total, view.height) : Size(view.width, total));
}

void TableView::insertCellAtIndex(int idx)
{
    int count = getCellCount();
    if (!m_dataSource || m_layingOut || m_firstReload || idx < 0 || idx > count) {
        reloadData();
        return;
    }
    RefPtr<TableView> keep(this);
    float extent = cellExtent(idx);
    size_t at = static_cast<size_t>(idx);
    // Inserting size 10 at index 1 of {0, 40, 100} first duplicates the start, {0, 40, 40, 100},
    // then shifts everything after it, {0, 40, 50, 110}.
    m_positions.insert(m_positions.begin() + static_cast<long>(at), m_positions[at]);
    for (size_t i = at + 1; i < m_positions.size(); ++i) m_positions[i] += extent;
    for (TableViewCell* cell : m_used)
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    placeUsedCells();
}

void TableView::removeCellAtIndex(int idx)
{
    int count = getCellCount();
    if (!m_dataSource || m_layingOut || m_firstReload || idx < 0 || idx >= count) {
        reloadData();
        return;
    }
    RefPtr<TableView> keep(this);
    size_t at = static_cast<size_t>(idx);
    float extent = m_positions[at + 1] - m_positions[at];
    // Drops the removed cell's end, so its start now serves the next cell: {0, 40, 50, 110}
    // without cell 1 becomes {0, 40, 110}, then {0, 40, 100}.
    m_positions.erase(m_positions.begin() + static_cast<long>(at) + 1);
    for (size_t i = at + 1; i < m_positions.size(); ++i) m_positions[i] -= extent;
    for (size_t i = 0; i < m_used.size();) {
        TableViewCell* cell = m_used[i];
        if (cell->getIdx() == idx) {
            m_used.erase(m_used.begin() + static_cast<long>(i));
            // Recycling resets the index, so it must follow the comparison above.
            recycle(cell);
            continue;
        }
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
        ++i;
    }
    placeUsedCells();
}

void TableView::placeUsedCells()
{
    resizeContainer();
    // Every visible cell is placed again, even those before the change, because top-down positions
    // are measured from the total.
    for (TableViewCell* cell : m_used) cell->setPosition(offsetFromIndex(cell->getIdx()));
    layoutCells();
}

void TableView::scrollToFirstCell()
{
    bool topDown = !isHorizontal(getDirection()) && m_fillOrder == VerticalFillOrder::TopDown;
    // Top-down, cell 0 sits at the container's top, so a total of 500 in a view of 200 needs
    // offset -300. Otherwise it starts at the origin.
    setContentOffset(topDown ? Vec2(0, minContainerOffset().y) : Vec2::ZERO, false);
}

TableViewCell* TableView::dequeueCell()
{
    if (m_freed.empty()) return nullptr;
    TableViewCell* cell = m_freed.back();
    m_freed.pop_back();
    cell->autorelease();  // hands the queue's reference to the caller
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const
{
    for (TableViewCell* cell : m_used) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

float TableView::distanceFromStart(const Vec2& p) const
{
    if (isHorizontal(getDirection())) return p.x;
    // Container y grows upwards, so with a total of 500 a point at y 470 is 30 from the start.
    if (m_fillOrder == VerticalFillOrder::TopDown) return m_positions.back() - p.y;
    return p.y;
}

int TableView::indexForDistance(float distance) const
{
    int count = getCellCount();
    if (count == 0 || distance < 0 || distance > m_positions.back()) return -1;
    // The last start at or before the distance.
    auto it = std::upper_bound(m_positions.begin(), m_positions.end() - 1, distance);
    // With {0, 40, 100}, distance 40 gives cell 1, and so does 100, as the total is left out of
    // the search. Among equal starts the last wins, which passes over empty cells.
    int idx = static_cast<int>(it - m_positions.begin()) - 1;
    return std::clamp(idx, 0, count - 1);
}

int TableView::indexFromOffset(const Vec2& containerPoint) const
{
    return indexForDistance(distanceFromStart(containerPoint));
}

Vec2 TableView::offsetFromIndex(int idx) const
{
    int count = getCellCount();
    if (idx < 0 || idx >= count) return Vec2::ZERO;
    size_t i = static_cast<size_t>(idx);
    if (isHorizontal(getDirection())) return Vec2(m_positions[i], 0);
    // A top-down cell's bottom edge is its far end, hence i + 1: with {0, 40, 100}, cell 0 sits at
    // y 60 and cell 1 at 0.
    if (m_fillOrder == VerticalFillOrder::TopDown) return Vec2(0, m_positions.back() - m_positions[i + 1]);
    return Vec2(0, m_positions[i]);
}

// The caller must also take the cell out of m_used, or both lists would claim the same reference.
void TableView::recycle(TableViewCell* cell)
{
    // The used list's reference moves to the reuse queue.
    m_freed.push_back(cell);
    cell->reset();
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
}

void TableView::onScroll()
{
    layoutCells();
}

void TableView::layoutCells()
{
    Node* container = getContainer();
    int count = getCellCount();
    if (!container || !m_dataSource) return;
    // A data source that scrolls the table from tableCellAtIndex must not recurse into layout:
    // the layout runs again once this one is done.
    if (m_layingOut) {
        m_relayoutPending = true;
        return;
    }
    m_layingOut = true;

    // This empty range stays if there are no cells or the view lies wholly past them, and then
    // every used cell is recycled.
    int first = 0;
    int last = -1;
    if (count > 0) {
        // The view's extent in container space, along the fill direction.
        Vec2 offset = getContentOffset();
        const Size& view = getViewSize();
        // Dividing by the scale converts view points to container points: at 0.5, a view of 200
        // covers 400. A zero scale counts as 1 to avoid dividing by zero.
        float sx = container->getScaleX() != 0 ? container->getScaleX() : 1.0f;
        float sy = container->getScaleY() != 0 ? container->getScaleY() : 1.0f;
        Vec2 lo(-offset.x / sx, -offset.y / sy);
        Vec2 hi(lo.x + view.width / sx, lo.y + view.height / sy);
        float a = distanceFromStart(lo);
        float b = distanceFromStart(hi);
        // Top-down distances run against y, so the view's bottom gives the larger one. Ten cells
        // of 50 at offset -300 in a view of 200 give 0 to 200, which is cells 0 to 3.
        if (a > b) std::swap(a, b);
        float total = m_positions.back();
        if (b >= 0 && a <= total) {
            first = indexForDistance(std::max(0.0f, a));
            last = indexForDistance(std::min(total, b));
            // A cell that only touches the view's edge isn't visible.
            if (last > first && m_positions[static_cast<size_t>(last)] >= b) --last;
        }
    }

    // Cells scrolled out go back to the queue first, so the data source can reuse them now.
    for (size_t i = 0; i < m_used.size();) {
        int idx = m_used[i]->getIdx();
        if (idx < first || idx > last || idx >= count) {
            TableViewCell* cell = m_used[i];
            m_used.erase(m_used.begin() + static_cast<long>(i));
            recycle(cell);
        } else {
            ++i;
        }
    }
    for (int idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx)) continue;
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        if (!cell) {
            log("TableView: the data source gave no cell for index %d", idx);
            continue;
        }
        cell->setIdx(idx);
        cell->setIgnoreAnchorPointForPosition(false);
        cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        cell->setPosition(offsetFromIndex(idx));
        // A cell handed out twice would be counted twice.
        auto queued = std::find(m_freed.begin(), m_freed.end(), cell);
        if (queued != m_freed.end()) {
            // The queue's reference passes to m_used, so no retain is needed.
            m_freed.erase(queued);
        } else {
            // Comes before the removal below, which may drop the only other reference to the cell.
            cell->retain();
        }
        if (cell->getParent() != container) {
            if (cell->getParent()) cell->removeFromParentAndCleanup(false);
            container->addChild(cell);
        }
        m_used.push_back(cell);
    }
    // Cleared before the deferred work, which would otherwise just flag itself again.
    m_layingOut = false;
    if (m_reloadPending) {
        // A reload ends in a layout of its own, so it covers a pending relayout too.
        m_reloadPending = m_relayoutPending = false;
        reloadData();
    } else if (m_relayoutPending && !m_relayingOut) {
        // One more pass for the offset the data source set; a source that scrolls on every
        // call doesn't get an endless one.
        m_relayoutPending = false;
        m_relayingOut = true;
        layoutCells();
        m_relayingOut = false;
    }
    // Drops a request raised during the extra pass.
    m_relayoutPending = false;
}

void TableView::removeAllChildrenWithCleanup(bool cleanup)
{
    for (TableViewCell* cell : m_used) {
        // The reference moves to the queue here, so the cells outlive their removal from the
        // container by the base call.
        m_freed.push_back(cell);
        cell->reset();
    }
    m_used.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    RefPtr<TableView> keep(this);
    // Read before the base handler, while the flags still describe this touch.
    bool tap = touch && !isTouchMoved() && isDragging() && containsWorldPoint(touch->getLocation());
    TableViewCell* touched = nullptr;
    if (tap && getContainer()) {
        int idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
        touched = idx >= 0 ? cellAtIndex(idx) : nullptr;
    }
    // The base call may scroll and recycle the cell, so it is held until the delegate has been
    // told.
    RefPtr<TableViewCell> keepCell(touched);
    ScrollView::onTouchEnded(touch, event);
    if (touched && m_tableDelegate) m_tableDelegate->tableCellTouched(this, touched);
}

}  // namespace engine
