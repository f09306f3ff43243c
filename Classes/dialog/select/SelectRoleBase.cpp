// The shared frame, list, info lines, skill panels and battle start of the sprite choices.
#include "dialog/select/SelectRoleBase.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "Widget/WidgetRichText.h"
#include "Widget/WidgetTimeDown.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSprite.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SelectRoleCard.h"
#include "fight/SceneFight.h"
#include "fight/SkillDisplayLayer.h"
#include "msg_presentgame.pb.h"
#include "scene/SceneUtil.h"

#include <cstdio>

namespace {

// Supplies the building steps and the pick logic from which a derived sprite choice puts its
// screen together. The lists are filled first, the list column is built from them, and the middle
// area then takes the width the column leaves. Activating a list item calls the derived
// onClickSelectRole, which can hand the sprite to applyPick; that checks it against mySpriteList,
// stores the id and redraws the info lines and both skill panels. The start of the battle stops
// the screen's actions, enters the battle scene and closes the screen.
const engine::Color4B kListColour(41, 53, 80, 100);
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kOutline(139, 244, 243, 255);
const engine::Color3B kDescColour(200, 200, 200);
// Used both for the width of the name and star group and for placing the stars, so the group stays
// centred when it changes.
constexpr float kStarStep = 30;

std::string rolePicture(int spriteId)
{
    return "role" + std::to_string(spriteId) + ".png";
}

// A list cell's picture: the cell frame with the fighter's picture fitted inside it.
engine::Sprite* cellImage(int spriteId, bool selected)
{
    engine::Sprite* image = SceneUtil::frameSprite("select_img_6.png");
    const engine::Size s = image->getContentSize();
    engine::Sprite* picture = SceneUtil::frameSprite(rolePicture(spriteId));
    // Fits the height and leaves 10 points above and below: in a cell 120 high a picture of 200 is
    // scaled to 0.5. A picture without height keeps its scale, which avoids a division by zero.
    const float h = picture->getContentSize().height;
    if (h > 0) picture->setScale((s.height - 20) / h);
    picture->setPosition(s.width / 2, s.height / 2);
    image->addChild(picture);
    if (selected) {
        engine::Sprite* mark = SceneUtil::frameSprite("select_img_2.png");
        mark->setPosition(s.width / 2, s.height / 2);
        image->addChild(mark, 1);
    }
    return image;
}

}  // namespace

SelectRoleBase::~SelectRoleBase() = default;

void SelectRoleBase::onEnter()
{
    muteClick = false;
    ModalLayer::onEnter();
}

void SelectRoleBase::fillSelectableLists()
{
    GameRoleManager* roles = GameRoleManager::getInstance();
    // These pointers are used within this call alone; the ids outlive it, and buildListColumn
    // looks each record up again.
    std::vector<QuorGameObjSprite*> offered;
    roles->getCanSelectSprites(offered);
    // Emptied first so that a second call does not list the sprites twice.
    spriteIds.clear();
    for (const QuorGameObjSprite* sprite : offered)
        if (sprite) spriteIds.push_back(sprite->id);
    roles->getCanSelectMySprites(mySpriteList);
}

const QuorGameObjSprite* SelectRoleBase::spriteOf(const engine::Node* listItem)
{
    // The tag is the sprite id that makeListItem put on the item.
    return listItem ? GameRoleManager::getInstance()->getSpriteById(listItem->getTag()) : nullptr;
}

// The list keeps ownership of the record, so the pointer must not be deleted or held past a
// refill. Entries must not be null, since each one is read without a test.
QuorGameObjMySprite* SelectRoleBase::getMySpriteById(int spriteId) const
{
    for (const auto& mine : mySpriteList)
        if (mine->spriteid == spriteId) return mine.get();
    return nullptr;
}

// Counts the items that were made, not the entries of spriteIds. If the second of three ids has no
// record, index 1 is the item of the third sprite.
engine::MenuItemSprite* SelectRoleBase::getListItem(int index) const
{
    return index >= 0 && index < static_cast<int>(m_listItems.size()) ? m_listItems[static_cast<size_t>(index)]
                                                                      : nullptr;
}

// Holds once buildMiddle has set m_middleWidth. With a window of 1280, a list column of 300 and
// the right column of 260, the middle is 720 wide and starts at 300.
float SelectRoleBase::middleLeft() const
{
    return getContentSize().width - m_middleWidth - RIGHT_COLUMN_WIDTH;
}

void SelectRoleBase::buildBackground()
{
    const engine::Size win = getContentSize();
    engine::Sprite* background = engine::Sprite::create("res/main_bg1.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    GameComm::createUIEffect(background);
}

void SelectRoleBase::buildListColumn(const std::function<bool(int spriteId)>& usable, bool freeMarks)
{
    const engine::Size win = getContentSize();
    engine::Sprite* title = SceneUtil::frameSprite("select_img_0.png");
    m_title = title;
    const engine::Size t = m_title->getContentSize();
    m_title->setPosition(t.width / 2, win.height - t.height / 2);
    addChild(m_title, 1);
    engine::Label* titleText = SceneUtil::label(SceneUtil::str(TEXT_TITLE), 30);
    titleText->setPosition(t.width / 2, t.height / 2);
    m_title->addChild(titleText);

    engine::Sprite* strip = SceneUtil::frameSprite("select_img_1.png");
    const engine::Size s1 = strip->getContentSize();
    // Joins the strip to the title's right edge: a title 200 wide and a strip of 100 put the
    // strip's centre at 250.
    strip->setPosition(m_title->getPositionX() + t.width / 2 + s1.width / 2, m_title->getPositionY());
    addChild(strip, 1);

    // As wide as title and strip together, and as high as the space below the title.
    const engine::Size column(t.width + s1.width, win.height - t.height);
    m_listColumn = engine::LayerColor::create(kListColour, column.width, column.height);
    m_listColumn->setPosition(0, 0);
    addChild(m_listColumn, 1);
    const engine::Size list(column.width, column.height - 10);

    m_listMenu = MenuSimple::create(false);
    const int n = static_cast<int>(spriteIds.size());
    // Rows are rounded up, so an odd last sprite gets a row of its own: 5 sprites make 3 rows and
    // a height of 360.
    const float menuHeight = static_cast<float>((n + 1) / 2) * CELL_HEIGHT;
    m_listMenu->setContentSize(engine::Size(list.width, menuHeight));
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < n; ++i) {
        const QuorGameObjSprite* sprite = roles->getSpriteById(spriteIds[static_cast<size_t>(i)]);
        // A skipped sprite leaves its cell empty, because positions are worked out from i and not
        // from the number of items made.
        if (!sprite) continue;
        engine::MenuItemSprite* item =
            makeListItem(sprite, usable(sprite->id), freeMarks && roles->hasFreeSprite(sprite->id));
        // Even entries go to the left half and odd ones to the right, filled from the top. In a
        // list 300 wide with a menu 360 high, entry 3 lies at x 225 and y 180.
        item->setPosition(i % 2 == 0 ? list.width / 4 : 3 * list.width / 4,
                          menuHeight - static_cast<float>(i / 2) * CELL_HEIGHT - CELL_HEIGHT / 2);
        m_listMenu->addChild(item);
        m_listItems.push_back(item);
        // Tied to entry 0: if that sprite has no record, firstItem stays null and pickFirstItem
        // does nothing.
        if (i == 0) firstItem = item;
    }

    // The offset set below lines up the tops of menu and view. In a view 600 high, a menu of 1200
    // starts at -600 and a short one of 360 at 240.
    m_listView = engine::ScrollView::create(list, m_listMenu);
    m_listView->setDirection(engine::ScrollView::Direction::Vertical);
    m_listView->setPosition(column.width / 2 - list.width / 2, 0);
    // The first row at the top of the view.
    m_listView->setContentOffset(engine::Vec2(list.width / 2 - list.width / 2, list.height - menuHeight));
    m_listColumn->addChild(m_listView);
    m_listMenu->ownerTableView = m_listView;
}

engine::MenuItemSprite* SelectRoleBase::makeListItem(const QuorGameObjSprite* sprite, bool usable, bool freeMark)
{
    // cellImage is called twice because the normal and the selected state each need a picture node
    // of their own.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        cellImage(sprite->id, false), cellImage(sprite->id, true),
        [this](engine::Ref* sender) { onClickSelectRole(static_cast<engine::Node*>(sender)); });
    const engine::Size s = item->getContentSize();
    // The one link from the item back to its sprite; spriteOf reads it when the item is clicked.
    item->setTag(sprite->id);
    if (!usable) {
        // The item is disabled as well as greyed. The grey cover lies at order 2 and the free mark
        // at 3, so the mark stays visible on a greyed cell.
        item->setEnabled(false);
        engine::Sprite* grey = SceneUtil::frameSprite("selectold_img_1.png");
        grey->setScale(0.5f);
        grey->setName("grey");
        grey->setPosition(s.width / 2, s.height / 2);
        item->addChild(grey, 2);
    }
    if (freeMark) {
        engine::Sprite* mark = engine::Sprite::create(FREE_MARK_FILE);
        const engine::Size m = mark->getContentSize();
        mark->setPosition(s.width - m.width / 2, s.height - m.height / 2);
        mark->setName("free");
        item->addChild(mark, 3);
    }
    return item;
}

void SelectRoleBase::buildMiddle(const std::string& headerText)
{
    const engine::Size win = getContentSize();
    // Without a list column the middle area starts at the left edge of the window.
    const float columnWidth = m_listColumn ? m_listColumn->getContentSize().width : 0;

    engine::NineSliceSprite* right =
        engine::NineSliceSprite::createWithSpriteFrameName("select_img_3.png", engine::Rect(50, 50, 20, 20));
    right->setContentSize(engine::Size(RIGHT_COLUMN_WIDTH, win.height));
    right->setPosition(win.width - RIGHT_COLUMN_WIDTH / 2, win.height / 2);
    addChild(right, 1);
    m_rightColumn = right;
    // Must be set before the first call of middleLeft, which the info node and the button menu use
    // for their position.
    m_middleWidth = win.width - columnWidth - RIGHT_COLUMN_WIDTH;
    const float M = m_middleWidth;

    engine::Sprite* header = SceneUtil::frameSprite("select_img_10.png");
    const engine::Size h = header->getContentSize();
    header->setPosition(win.width - M / 2 - RIGHT_COLUMN_WIDTH, win.height - h.height / 2);
    addChild(header, 1);
    m_header = header;
    engine::Label* title = SceneUtil::label(headerText, 22);
    title->setPosition(h.width / 2, h.height * 5 / 6);
    header->addChild(title);
    m_headerTitle = title;
    const int remaining = GamePresenceManager::getInstance()->remainTime;
    m_roomTimeDown = WidgetTimeDown::create(remaining, 0, 1, WidgetTimeDown::FORMAT_MINUTES, 36, kWhite);
    // The widget may not be created; the header is then left without a countdown and
    // m_roomTimeDown stays null.
    if (m_roomTimeDown) {
        m_roomTimeDown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_roomTimeDown->setPosition(h.width / 2, h.height / 3);
        header->addChild(m_roomTimeDown);
    }

    infoNode = engine::Node::create();
    infoNode->setContentSize(engine::Size(M, INFO_HEIGHT));
    // The info lines sit directly below the header. In a window 720 high with a header of 100, the
    // header ends at 620 and the info node starts at 525.
    infoNode->setPosition(middleLeft(), header->getPositionY() - h.height / 2 - INFO_HEIGHT);
    // The upper skill panel reaches 20 points into the info lines: they are drawn over it.
    addChild(infoNode, 2);

    m_buttonMenu = engine::Menu::create();
    m_buttonMenu->setContentSize(engine::Size(M, BUTTON_MENU_HEIGHT));
    m_buttonMenu->setPosition(middleLeft(), 0);
    addChild(m_buttonMenu, 1);

    // Two panels and their gaps fill the space above the button menu. With the info node at 525 a
    // panel is 192.5 high: the lower one spans 150 to 342.5, the upper one 352.5 to 545.
    const engine::Size panel(M - 100, infoNode->getPositionY() / 2 - BUTTON_MENU_HEIGHT / 2);
    const float panelX = infoNode->getPositionX() + M / 2;
    // Returns an inner node as large as the frame. initDisplay clears and refills that node, so
    // the frame itself survives a change of sprite.
    auto makePanel = [&](float bottom) {
        engine::NineSliceSprite* frame =
            engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(35, 35, 5, 5));
        frame->setContentSize(panel);
        frame->setPosition(panelX, bottom + panel.height / 2);
        addChild(frame, 1);
        engine::Node* node = engine::Node::create();
        node->setContentSize(panel);
        node->setPosition(0, 0);
        frame->addChild(node);
        return node;
    };
    // The second skill gets the lower panel and the first skill the upper one.
    skillNode2 = makePanel(BUTTON_MENU_HEIGHT + 10);
    skillNode1 = makePanel(BUTTON_MENU_HEIGHT + 10 + panel.height + 10);
}

// Belongs after buildMiddle: the activation leads through onClickSelectRole to applyPick, and
// without the info node and skill panels initInfo and initDisplay return without drawing.
void SelectRoleBase::pickFirstItem()
{
    if (!firstItem) return;
    firstItem->activate();
    firstItem->selected();
    m_listMenu->keptItem = firstItem;
}

// The click sounds even when the pick is then refused. A refusal returns before anything is
// stored, so the earlier pick and its display stay as they were.
bool SelectRoleBase::applyPick(const QuorGameObjSprite* sprite)
{
    if (!muteClick) GameFlowLinks::playEffect(SOUND_CLICK);
    if (!sprite) return false;
    QuorGameObjMySprite* mine = getMySpriteById(sprite->id);
    if (!mine) {
        SceneUtil::toast(SceneUtil::str(TEXT_NOT_USABLE));
        return false;
    }
    // Set before the panels are drawn, because initDisplay reads it to choose the sprite that
    // shows the skill.
    selectedSpriteId = sprite->id;
    initInfo(sprite, mine);
    initDisplay(skillNode1, sprite->activeskill1);
    initDisplay(skillNode2, sprite->activeskill2);
    return true;
}

void SelectRoleBase::initInfo(const QuorGameObjSprite* sprite, const QuorGameObjMySprite* mine)
{
    if (!infoNode) return;
    // Cleared before the sprite is tested, so a null sprite leaves the lines empty instead of
    // showing the previous one.
    infoNode->removeAllChildrenWithCleanup(true);
    if (!sprite) return;
    const engine::Size node = infoNode->getContentSize();
    // The element is added to the base id: element 3 reads text 214.
    const std::string element = SceneUtil::str(TEXT_ELEMENT_BASE + sprite->wuxing);
    char line[512];
    // The size limit cuts a long name to fit the buffer, terminator included.
    std::snprintf(line, sizeof line, "%s(%s)", sprite->name.c_str(), element.c_str());
    engine::Label* name = SceneUtil::label(line, 30);
    const float nameWidth = name->getContentSize().width;
    const int stars = mine ? mine->star : 0;
    // Name, a gap of 15 and the stars are centred as one group. A name 100 wide with 3 stars makes
    // 205; in a node of 720 the name's centre is at 307.5 and the first star at 387.5.
    const float groupWidth = nameWidth + 15 + kStarStep * static_cast<float>(stars);
    name->setPosition(node.width / 2 - groupWidth / 2 + nameWidth / 2, node.height * 3 / 4);
    infoNode->addChild(name);
    for (int k = 0; k < stars; ++k) {
        engine::Sprite* star = SceneUtil::frameSprite("comm_img_53.png");
        star->setPosition(name->getPositionX() + nameWidth / 2 + 30 + kStarStep * static_cast<float>(k),
                          name->getPositionY());
        infoNode->addChild(star);
    }
    std::snprintf(line, sizeof line, "%s%d", SceneUtil::str(TEXT_MASTERY), mine ? mine->mastery : 0);
    engine::Label* mastery = SceneUtil::label(line, 30);
    mastery->setPosition(node.width / 2, node.height / 4);
    infoNode->addChild(mastery);
}

void SelectRoleBase::initDisplay(engine::Node* node, int skillId)
{
    if (!node) return;
    // Removes the previous skill's icon, texts and preview, which would otherwise pile up with
    // each pick.
    node->removeAllChildrenWithCleanup(true);
    const engine::Size size = node->getContentSize();
    engine::Sprite* divider = SceneUtil::frameSprite("select_img_11.png");
    // Splits the panel, with the preview on the left and the text on the right. In a panel 620
    // wide the divider is at 320 and the preview runs from 20 to 300.
    divider->setPosition(size.width - 300, size.height / 2);
    node->addChild(divider);

    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
    // An unknown skill is logged but does not stop the panel: the name and description are left
    // empty, and the icon and preview are still requested by id.
    if (!skill) engine::log("sprite choice: active skill %d is not in the skill table", skillId);
    engine::Sprite* icon = SceneUtil::frameSprite("skill" + std::to_string(skillId) + ".png");
    const engine::Size i = icon->getContentSize();
    icon->setPosition(divider->getPositionX() + 20 + i.width / 2, size.height - 25 - i.height / 2);
    icon->setName("icon");
    node->addChild(icon);

    engine::Label* name = SceneUtil::label(skill ? skill->skillname : std::string(), 26);
    name->enableOutline(kOutline, 1);
    const float nameWidth = name->getContentSize().width;
    name->setPosition(icon->getPositionX() + i.width / 2 + 8 + nameWidth / 2, icon->getPositionY());
    name->setName("name");
    node->addChild(name);

    WidgetRichText* desc = WidgetRichText::create(skill ? skill->skilldesc.c_str() : "", engine::Size(260, 0), 4,
                                                  SceneUtil::FONT, 20, kDescColour, 1);
    if (desc) {
        // Starts at the icon's left edge. The whole height of the text is subtracted, so its top
        // stays 10 points below the icon however many lines it has.
        desc->setPosition(icon->getPositionX() - i.width / 2,
                          icon->getPositionY() - i.height / 2 - desc->getContentSize().height - 10);
        desc->setName("desc");
        node->addChild(desc);
    }

    SkillDisplayLayer* preview = SkillDisplayLayer::create(engine::Size(size.width - 340, size.height - 50));
    // The preview is the last part, so leaving here keeps the icon and texts already added.
    if (!preview) return;
    preview->setPosition(20, 25);
    preview->setName("preview");
    node->addChild(preview);
    preview->showSkill(skillId, selectedSpriteId, GameComm::getDisplaySkillInSelect(selectedSpriteId));
}

// The delegate names the base method, but that method is virtual, so a derived screen's override
// is the one that runs. The listener is appended, which leaves other listeners of the same message
// in place.
void SelectRoleBase::listenForBattle()
{
    listenTo<GamePresenceManager>(&GamePresenceManager::appendGotoBattleDelegate,
                                  &GamePresenceManager::removeGotoBattlDelegate,
                                  MakeDelegate(this, &SelectRoleBase::onRspGotoBattle));
}

bool SelectRoleBase::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    enterBattleAndClose(false);
    return true;
}

// Actions are stopped before the battle scene is entered, so a repeating one such as the team
// form's ticks does not go on behind it. Closing comes last, when the screen has nothing more to
// do.
void SelectRoleBase::enterBattleAndClose(bool guide)
{
    DialogWaiting::hide();
    stopAllActions();
    // The lobby pushes the battle too when it hears the start first: one battle scene either way.
    SceneFight::enterBattle(guide);
    close();
}
