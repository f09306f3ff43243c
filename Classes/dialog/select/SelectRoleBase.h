// What the pre-battle sprite choices share: the full-window frame (background, title corner, the list
// column of open sprites two to a row in a scroll view), the middle area with its header, the picked
// sprite's info lines and the two skill panels with their previews, and the battle start that pushes
// the battle scene and closes the screen.
//
// How a screen uses it: derive, fill the lists (fillSelectableLists or its own), then build with
// buildBackground(), buildListColumn(), buildMiddle(); picks run through applyPick(); the go-to-battle
// listener is listenForBattle(). Every callback handed out is taken back with the screen.
#pragma once

#include "data/QuorGameObjMySprite.h"
#include "dialog/ModalLayer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QuorGameObjSprite;
class WidgetTimeDown;
namespace qv {
class rsp_goto_battle;
}
namespace engine {
class LayerColor;
class Menu;
class MenuItem;
class MenuItemSprite;
class ScrollView;
class Sprite;
}  // namespace engine
class MenuSimple;

class SelectRoleBase : public ModalLayer {
public:
    using DialogBase::init;

    static constexpr float CELL_HEIGHT = 120;
    static constexpr float RIGHT_COLUMN_WIDTH = 260;
    static constexpr float INFO_HEIGHT = 95;
    static constexpr float BUTTON_MENU_HEIGHT = 140;
    static constexpr int TEXT_TITLE = 139;
    static constexpr int TEXT_NOT_USABLE = 99;
    static constexpr int TEXT_ELEMENT_BASE = 211;  // + the sprite's element
    static constexpr int TEXT_MASTERY = 239;
    static constexpr const char* FREE_MARK_FILE = "role/freesign_1.png";

    // The picked sprite's info lines: name (element) with its stars, and its mastery; `mine` may be
    // null (no stars, mastery 0).
    void initInfo(const QuorGameObjSprite* sprite, const QuorGameObjMySprite* mine);
    // One skill panel: divider, icon, name, description and a preview of the skill on the picked sprite.
    void initDisplay(engine::Node* node, int skillId);
    // The record of the usable list with that sprite id, or null.
    QuorGameObjMySprite* getMySpriteById(int spriteId) const;

    int getSelectedSpriteId() const { return selectedSpriteId; }
    bool isClickMuted() const { return muteClick; }
    // The ids of the offered sprites, in list order.
    const std::vector<int>& getSpriteIds() const { return spriteIds; }
    // The role manager's record of the sprite a list item shows, looked up now (the item keeps only the
    // id: a table sync may replace the records while the screen is open); null when it is gone.
    static const QuorGameObjSprite* spriteOf(const engine::Node* listItem);
    const std::vector<std::unique_ptr<QuorGameObjMySprite>>& getMySpriteList() const { return mySpriteList; }
    engine::Node* getTitle() const { return m_title; }
    engine::LayerColor* getListColumn() const { return m_listColumn; }
    MenuSimple* getListMenu() const { return m_listMenu; }
    engine::ScrollView* getListView() const { return m_listView; }
    // The list item of position `index`, or null.
    engine::MenuItemSprite* getListItem(int index) const;
    engine::MenuItem* getFirstItem() const { return firstItem; }
    engine::Node* getRightColumn() const { return m_rightColumn; }
    engine::Node* getHeader() const { return m_header; }
    engine::Node* getHeaderTitle() const { return m_headerTitle; }
    WidgetTimeDown* getRoomTimeDown() const { return m_roomTimeDown; }
    engine::Node* getInfoNode() const { return infoNode; }
    engine::Menu* getButtonMenu() const { return m_buttonMenu; }
    engine::Node* getSkillNode1() const { return skillNode1; }
    engine::Node* getSkillNode2() const { return skillNode2; }
    // The width between the list column and the right column.
    float getMiddleWidth() const { return m_middleWidth; }

    // Sets muteClick back to 0: picks from now on are heard.
    void onEnter() override;

protected:
    SelectRoleBase() = default;
    // Deletes the records of the usable list.
    ~SelectRoleBase() override;

    // The offered sprites (their ids) and the usable ones (owned copies, then one id-only record per
    // free sprite not owned).
    void fillSelectableLists();
    // Step by step, the frame of every sprite choice.
    void buildBackground();
    // The title corner and the list column: one item per sprite of spriteIds, usable when `usable`
    // says so, the free mark where `freeMarks` and the sprite is free this week.
    void buildListColumn(const std::function<bool(int spriteId)>& usable, bool freeMarks);
    // One list item of `sprite` (its id as the item's tag): the cell picture with the fighter, greyed
    // and disabled unless `usable`, with the free mark when `freeMark`.
    engine::MenuItemSprite* makeListItem(const QuorGameObjSprite* sprite, bool usable, bool freeMark);
    // The right column, the header with `headerText` and the room countdown, the info node, the
    // button menu and the two skill panels.
    void buildMiddle(const std::string& headerText);
    // Activates the first list item (silent: muteClick is still set) and shows it selected.
    void pickFirstItem();
    // Steps of a pick shared by the single and team forms: sound unless muted; toast 99 and false when
    // the sprite is not usable; otherwise the picked id, the info lines and both skill panels.
    bool applyPick(const QuorGameObjSprite* sprite);
    // The item activation the list items call; a derived class picks in onClickSelectRole.
    virtual void onClickSelectRole(engine::Node* item) = 0;
    // Appends onRspGotoBattle to the matching manager's go-to-battle listeners until destruction.
    void listenForBattle();
    virtual bool onRspGotoBattle(const qv::rsp_goto_battle& rsp);
    // The battle start: the waiting overlay goes, one battle scene is pushed, the screen closes.
    void enterBattleAndClose(bool guide);
    // The countdown, header and button menu share the middle area from `middleLeft`.
    float middleLeft() const;

    std::vector<int> spriteIds;
    std::vector<std::unique_ptr<QuorGameObjMySprite>> mySpriteList;
    int selectedSpriteId = -1;
    bool muteClick = true;
    engine::Node* infoNode = nullptr;
    engine::Node* skillNode1 = nullptr;
    engine::Node* skillNode2 = nullptr;
    engine::MenuItem* firstItem = nullptr;

    engine::Node* m_title = nullptr;
    engine::LayerColor* m_listColumn = nullptr;
    MenuSimple* m_listMenu = nullptr;
    engine::ScrollView* m_listView = nullptr;
    std::vector<engine::MenuItemSprite*> m_listItems;
    engine::Node* m_rightColumn = nullptr;
    engine::Node* m_header = nullptr;
    engine::Node* m_headerTitle = nullptr;
    WidgetTimeDown* m_roomTimeDown = nullptr;
    engine::Menu* m_buttonMenu = nullptr;
    float m_middleWidth = 0;
};
