// The daily tasks: a header with the activity value, the activity bar and the chests along it, and
// a list with one row per task (description, rewards, progress and a claim or go button). The
// dialog shows what the task manager holds and refreshes on each task list or claim result.
#pragma once

#include "dialog/ModalLayer.h"
#include "engine/ui/TableViewDataSource.h"

#include <vector>

struct QuorGameObjTaskActiveItem;
struct QuorGameObjTaskItem;
namespace engine {
class Menu;
class Node;
class ProgressTimer;
class TableView;
}  // namespace engine

class DialogTask : public ModalLayer, public engine::TableViewDataSource {
public:
    using DialogBase::init;
    static constexpr int TAG_CLOSE = 700001;
    static constexpr int TAG_CHEST = 700100;        // + the chest's place on the bar
    static constexpr int TAG_TASK_BUTTON = 700200;  // a row's claim or go button
    static constexpr int ARTICLE_GOLD = 800001;
    static constexpr int ARTICLE_DIAMOND = 800002;

    static DialogTask* create();
    bool init() override;

    // The bar's fill in percent for chests needing `values` (in the manager's order, the zero entry
    // first) and the activity value `current`: whole segments up to the last chest reached, plus
    // the reached share of the next one. Fewer than two chests give 0.
    static float activityPercent(const std::vector<int>& values, int current);

    void initUpon();
    bool onRspMyTask(void* unused);
    bool onRspTaskAward(void* unused);
    bool onRspTaskActiveAward(void* unused);

    void onClickClose();
    void onClickGetTask(const QuorGameObjTaskItem& task);
    void onClickTodoTask(const QuorGameObjTaskItem& task);
    void onClickActiveItem(const QuorGameObjTaskActiveItem& chest);

    // A task row of `size` for `task`.
    engine::Node* createTaskRow(const engine::Size& size, const QuorGameObjTaskItem& task);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    engine::Node* getHeader() const { return m_header; }
    engine::Node* getPanel() const { return m_panel; }
    engine::TableView* getTable() const { return m_table; }
    engine::ProgressTimer* getBar() const { return m_bar; }
    engine::Node* getBarBackground() const { return m_barBg; }
    engine::Node* getBadge() const { return m_badge; }
    engine::Node* getActivityNumber() const { return m_number; }
    // The chest buttons, in the bar's order.
    const std::vector<engine::Node*>& getChests() const { return m_chests; }

private:
    void refresh(bool table);

    engine::Node* m_header = nullptr;
    engine::Node* m_panel = nullptr;
    engine::TableView* m_table = nullptr;
    engine::ProgressTimer* m_bar = nullptr;
    engine::Node* m_barBg = nullptr;
    engine::Node* m_badge = nullptr;
    engine::Node* m_number = nullptr;
    std::vector<engine::Node*> m_chests;
};
