// The ranking of one sprite: the players with the highest mastery of it, or those with the most stars
// on it, with the player's own row in the footer. Built from one reply and never refreshed.
#pragma once

#include "data/QuorGameObjMasteryRankInfo.h"
#include "dialog/ModalLayer.h"
#include "engine/ui/TableViewDataSource.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_spirite_rank;
class rsp_spirite_star_rank;
}  // namespace qv
namespace engine {
class MenuItem;
class Node;
class TableView;
}  // namespace engine

class DialogMasteryRank : public ModalLayer, public engine::TableViewDataSource {
public:
    using DialogBase::init;
    static constexpr int TAG_BACK = 300001;

    // `reply` is a qv::rsp_spirite_star_rank when `isStar`, else a qv::rsp_spirite_rank.
    static DialogMasteryRank* create(const void* reply, bool isStar);
    virtual bool init(const void* reply, bool isStar);

    void initMastery(const qv::rsp_spirite_rank& reply);
    void initStar(const qv::rsp_spirite_star_rank& reply);
    // Rows of width `width` (the "no entry" text for a null row).
    static engine::Node* createMasteryItem(float width, const QuorGameObjMasteryRankInfo* row);
    static engine::Node* createStarItem(float width, const QuorGameObjStarRankInfo* row);
    void onClickClose();

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    bool isStar() const { return m_isStar; }
    const std::vector<std::unique_ptr<QuorGameObjMasteryRankInfo>>& getMasteryRows() const { return m_mastery; }
    const std::vector<std::unique_ptr<QuorGameObjStarRankInfo>>& getStarRows() const { return m_stars; }
    const QuorGameObjMasteryRankInfo* getOwnMastery() const { return m_ownMastery.get(); }
    const QuorGameObjStarRankInfo* getOwnStar() const { return m_ownStar.get(); }
    engine::Node* getHeaderNode() const { return m_header; }
    engine::Node* getOwnNode() const { return m_own; }
    engine::Node* getPanel() const { return m_panel; }
    engine::TableView* getTable() const { return m_table; }
    engine::MenuItem* getBackButton() const { return m_back; }

private:
    void createTitle();

    bool m_isStar = false;
    engine::Node* m_header = nullptr;
    engine::Node* m_own = nullptr;
    engine::Node* m_panel = nullptr;
    engine::TableView* m_table = nullptr;
    engine::MenuItem* m_back = nullptr;
    std::vector<std::unique_ptr<QuorGameObjMasteryRankInfo>> m_mastery;
    std::unique_ptr<QuorGameObjMasteryRankInfo> m_ownMastery;
    std::vector<std::unique_ptr<QuorGameObjStarRankInfo>> m_stars;
    std::unique_ptr<QuorGameObjStarRankInfo> m_ownStar;
};
