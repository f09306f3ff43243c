// The battle's result dialog, opened by the battle scene over the battle when the result arrives. Up to
// three pages one after the other: the grade page (modes with grading: the old grade, the stars won or
// lost, the new grade), the award page (articles, first-win gold, the closing note) and the rank page
// (every member's result with an add-friend button, and the back button, which pops the battle and so
// returns to the lobby).
#pragma once

#include "engine/nodes/LayerColor.h"
#include "engine/ui/TableViewDataSource.h"
#include "fight/FightStarPlan.h"

class QuorGameObjFightResultRankInfo;
class QuorGameObjGrading;
namespace engine {
class Ref;
class Sprite;
class TableView;
}  // namespace engine

// Main thread only.
class DialogFightResult : public engine::LayerColor, public engine::TableViewDataSource {
public:
    static constexpr int TAG_STAR_ROW = 210000;
    static constexpr int TAG_GRADE_HOLDER = 220000;
    static constexpr int TAG_GRADE_NAME = 230000;
    static constexpr int TAG_CONTINUE = 240000;
    static constexpr int TAG_UNCHANGED_NOTE = 240001;
    static constexpr int TAG_BACK = 100;
    static constexpr int TAG_ROW_BACKGROUND = 1;
    static constexpr float AWARD_AFTER = 5.0f;

    enum Page { BUILDING = 0, GRADE_PAGE = 1, AWARD_PAGE = 2, RANK_PAGE = 3 };

    static DialogFightResult* create();
    bool initItem();

    void initResult();
    void initGradeChang();
    void startGradeAction();
    void createCurGrade();
    void showCurGrade();
    void showGradeBtns();
    void initAward();
    void createQifen(engine::Node* node);
    void initRank();
    void createMyRank(engine::Node* strip, const engine::Size& size);

    void onClickResume(engine::Ref* sender);
    // Pops the battle scene once; a second press does nothing.
    void onClickBack(engine::Ref* sender);
    void onClickAddFriend(engine::Ref* sender);
    void onClickSYRank(engine::Ref* sender);
    void onClickSY(engine::Ref* sender);
    void onPlayUpStarSound();
    void onPlayDownStarSound();
    // The back button's action without the click sound.
    virtual void leaveBattle();

    // TableViewDataSource: one cell per result row.
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    int getPage() const { return page; }
    bool haveButtons() const { return buttonsShown; }
    engine::TableView* getTable() const { return table; }
    engine::Node* getStarRow() const { return getChildByTag(TAG_STAR_ROW); }

private:
    // The band across the screen; its container is returned, placed by the caller.
    engine::Node* band(float verticalScale);
    // Builds the star slots of `grade` in the star row with `lit` of them lit.
    void buildStarRow(const QuorGameObjGrading* grade, int lit);
    // Runs the phase's star actions on the star row; `then` follows the last one (or a plain wait).
    void runPhase(const FightStarPlan::Phase& phase, void (DialogFightResult::*then)());
    engine::Sprite* litStar(engine::Node* slot, bool animated);
    // One row's content on its background.
    void fillRow(engine::Node* background, const QuorGameObjFightResultRankInfo* entry, const engine::Color4B& outline);

    int page = BUILDING;
    float columns[9] = {45, 185, 360, 370, 506, 611, 740, 850, 955};
    bool buttonsShown = false;
    bool leaving = false;
    engine::TableView* table = nullptr;  // a descendant on the rank page
};
