// The star upgrade pop-up.
#include "dialog/upstar/DialogUpstar.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/DialogGuideLayer.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUpstarManager.h"
#include "data/PlayerGuideManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjUpstar.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/SpriteCard.h"
#include "dialog/upstar/UpstarGain.h"
#include "msg_spirite.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Shows one sprite's star levels, attributes and portraits and lets the player buy the next star.
// initItem builds the fixed frame once and leaves empty containers, which refreshData fills from
// the managers. A press on the button sends a request through GameUpstarManager; its reply comes
// back to onRspSpriteUpstar, which runs refreshData again on success. The pop-up keeps the sprite
// id but not the star: currentStar reads it anew each time, so the redrawn parts follow the
// manager's data.
const engine::Color4B kLevelColour(144, 253, 250, 255);

// Here x is the label's left edge and y its vertical middle. The label is returned so that the
// caller can colour it or measure it to place the next one.
engine::Label* leftLabel(const std::string& text, float size, engine::Node* parent, float x, float y)
{
    engine::Label* label = SceneUtil::label(text, size);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

// Sprite 12, for example, gives "role12_big.png".
std::string portraitFrame(int spriteId)
{
    return "role" + std::to_string(spriteId) + "_big.png";
}

}  // namespace

DialogUpstar* DialogUpstar::create(int spriteId)
{
    return engine::createAutoreleased<DialogUpstar>(spriteId);
}

// A sprite the player does not own counts as star 0, so the next level looked up for it is star 1.
int DialogUpstar::currentStar() const
{
    const QuorGameObjMySprite* mine = GameRoleManager::getInstance()->getMySpriteById(m_spriteId);
    return mine ? mine->star : 0;
}

// The order matters: m_spriteId and m_info are used by the later steps, and refreshData fills the
// menu, the stone line and the containers, so it comes last, once they all exist.
bool DialogUpstar::initItem(int spriteId)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_spriteId = spriteId;
    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(spriteId);

    FramedPopupSpec spec;
    spec.size = engine::Size(PANEL_WIDTH, PANEL_HEIGHT);
    spec.innerFrame.clear();
    spec.titlePlate = "chat_titlebg.png";
    spec.titleTopGap = 0;
    FramedPopup popup = FramedPopup::build(this, spec);
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    m_panel = popup.frame;
    // An id without a sprite record leaves the title blank; the rest is still built.
    engine::Label* name = SceneUtil::label(sprite ? sprite->name : std::string(), 26);
    name->enableOutline(engine::Color4B(34, 136, 180, 255), 2);
    const engine::Size plate = popup.plate->getContentSize();
    name->setPosition(plate.width / 2, plate.height / 2);
    popup.plate->addChild(name);

    engine::NineSliceSprite* info =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_34.png", engine::Rect(40, 40, 10, 10));
    const engine::Size fs(PANEL_WIDTH - 55, 450);
    info->setContentSize(fs);
    info->setPosition(PANEL_WIDTH / 2, PANEL_HEIGHT - 85 - fs.height / 2);
    m_panel->addChild(info);
    m_info = info;
    // The margin inside the info box, 2.4% of its width, shared by both halves of the layout.
    const float m = fs.width * 0.024f;
    // The level box goes first because its size decides how much width the left half gets.
    const engine::Size bs = buildLevelBox(fs, m);
    buildAttributesAndFigure(fs, m, bs);

    m_menu = engine::Menu::create();
    m_menu->setContentSize(spec.size);
    m_menu->setPosition(0, 0);
    m_panel->addChild(m_menu, 1);

    m_stones = SceneUtil::label("", 22);
    // Anchored at the right end, so a longer count grows to the left and stays inside the panel's
    // edge.
    m_stones->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_stones->setPosition(PANEL_WIDTH - 20, 30);
    m_panel->addChild(m_stones);

    listenTo<GameUpstarManager>(&GameUpstarManager::appendDelegate, &GameUpstarManager::removeDelegate,
                                MakeDelegate(this, &DialogUpstar::onRspSpriteUpstar));
    refreshData();
    return true;
}

// Places the level box against the right margin with 36% of the info box's width, and returns its
// size for the left half. The list in it stays empty until initRight fills m_levels.
engine::Size DialogUpstar::buildLevelBox(const engine::Size& fs, float m)
{
    engine::NineSliceSprite* box =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(35, 35, 10, 10));
    const engine::Size bs(fs.width * 0.36f, fs.height - 2 * m);
    box->setContentSize(bs);
    box->setPosition(fs.width - m - bs.width / 2, fs.height / 2);
    m_info->addChild(box);
    engine::Sprite* header = SceneUtil::frameSprite("up_img_2.png");
    const engine::Size hs = header->getContentSize();
    header->setPosition(hs.width / 2 + 28, bs.height - 20 - hs.height / 2);
    box->addChild(header);
    const float headerBottom = bs.height - 20 - hs.height;
    m_levels = engine::Node::create();
    // Together with the position at y 20, the 40 points taken off leave 20 under the list and 20
    // between it and the header.
    m_levelView = engine::ScrollView::create(engine::Size(bs.width, headerBottom - 40), m_levels);
    m_levelView->setDirection(engine::ScrollView::Direction::Vertical);
    m_levelView->setPosition(0, 20);
    box->addChild(m_levelView);
    return bs;
}

// Stacks the left half from the bottom up: a 20-point bar, the attribute list of 120, a second
// bar, then the figure area from bottom + 160 to the top of the info box. initAttr and initFigure
// fill the two containers later.
void DialogUpstar::buildAttributesAndFigure(const engine::Size& fs, float m, const engine::Size& bs)
{
    engine::Node* info = m_info;
    // Three margins are taken off: left of the bars, between the halves, and right of the level
    // box.
    const float barW = fs.width - 3 * m - bs.width;
    const float bottom = fs.height / 2 - bs.height / 2;
    auto bar = [&](float y, bool flipped) {
        engine::NineSliceSprite* b =
            engine::NineSliceSprite::createWithSpriteFrameName("comm_img_46.png", engine::Rect(35, 19, 10, 1));
        b->setContentSize(engine::Size(barW, 20));
        b->setPosition(m + barW / 2, y + 10);
        // The lower bar is the upper one mirrored vertically, so the two frame the list from both
        // sides.
        if (flipped) b->setScaleY(-1);
        info->addChild(b);
    };
    bar(bottom, true);
    m_attr = engine::Node::create();
    m_attrView = engine::ScrollView::create(engine::Size(barW, 120), m_attr);
    m_attrView->setDirection(engine::ScrollView::Direction::Vertical);
    m_attrView->setPosition(m, bottom + 20);
    info->addChild(m_attrView);
    bar(bottom + 140, false);
    m_figure = engine::Node::create();
    m_figure->setContentSize(engine::Size(barW, fs.height - (bottom + 160)));
    m_figure->setPosition(m, bottom + 160);
    info->addChild(m_figure);
}

// Can run as often as needed, because each of the four steps clears its own container before
// filling it. The stone line shows 0 when the player holds none, and no name when the article is
// unknown.
void DialogUpstar::refreshData()
{
    initMenu();
    initRight();
    initAttr();
    initFigure();
    GameArticleManager* articles = GameArticleManager::getInstance();
    const QuorGameObjMyArticle* held = articles->getMyArticleById(GameComm::ARTICLE_STAR_STONE);
    const QuorGameObjArticle* stone = articles->getArticleById(GameComm::ARTICLE_STAR_STONE);
    m_stones->setString(std::string(SceneUtil::str(STONE_TEXT)) + " " + std::to_string(held ? held->itemcount : 0) +
                        " " + (stone ? stone->name : std::string()));
}

// Offers the upgrade with its price while a row for the next star exists; otherwise the same place
// gets an OK button that closes the pop-up.
void DialogUpstar::initMenu()
{
    m_menu->removeAllChildrenWithCleanup(true);
    // The old button was destroyed with the menu's children.
    m_button = nullptr;
    const QuorGameObjUpstar* next = GameUpstarManager::getInstance()->getUpstarById(m_spriteId, currentStar() + 1);
    // The lower edge of the info box; half of it centres the button in the space underneath.
    const float y = m_info->getPositionY() - m_info->getContentSize().height / 2;
    if (next) {
        m_button = SceneUtil::scaleButton("comm_img_2.png", [this](engine::Node* sender) { onClickUp(sender); });
        const engine::Size s = m_button->getContentSize();
        // A row whose costs hold no stone shows 0.
        const QuorGameObjItem* cost = next->getItemById(GameComm::ARTICLE_STAR_STONE);
        engine::Label* count = SceneUtil::label(std::to_string(cost ? cost->getCount() : 0), 32);
        count->setTextColor(engine::Color4B(198, 96, 0, 255));
        const float countW = count->getContentSize().width;
        engine::Sprite* icon = SceneUtil::frameSprite("comm_img_50.png");
        // Centres icon and number as one group. On a button 200 wide with a number 40 wide and an
        // icon 30 wide, the icon's centre is at 80, so it covers 65 to 95 and the number 95 to
        // 135, with the middle at 100.
        icon->setPosition(s.width / 2 - countW / 2, s.height / 2);
        m_button->addChild(icon);
        count->setAnchorPoint(engine::Vec2(0, 0.5f));
        count->setPosition(icon->getPositionX() + icon->getContentSize().width / 2, s.height / 2);
        m_button->addChild(count);
    } else {
        m_button = SceneUtil::scaleButton(
            "comm_img_1.png", [this](engine::Node* sender) { onClickClose(sender); },
            SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 32, engine::Color4B(47, 143, 3, 255)));
    }
    m_button->setPosition(PANEL_WIDTH / 2, y / 2);
    m_menu->addChild(m_button);

    PlayerGuideManager* guide = PlayerGuideManager::getInstance();
    // The guide step needs a button that upgrades, so it is left pending while there is no next
    // star.
    if (next && guide->isGuiding) {
        // Cleared first, so that the refresh after a successful upgrade does not put up a second
        // mask.
        guide->setIsGuiding(false);
        // The mask works with a screen position, which is right only after the button has been
        // placed and added to the menu.
        const engine::Vec2 corner = m_button->convertToWorldSpace(engine::Vec2(0, 0));
        DialogGuideLayer* mask = DialogGuideLayer::create(corner, m_button->getContentSize(), nullptr,
                                                          MakeDelegate(this, &DialogUpstar::onClickGuideUpstar));
        if (mask) {
            mask->addTip(SceneUtil::str(TEXT_GUIDE_UPSTAR), engine::Vec2(0, 1));
            addChild(mask, 10);
            m_guideMask = mask;
        }
    }
}

// Lists the sprite's levels from star 1 at the top down to the last, with a different mark for
// those already reached.
void DialogUpstar::initRight()
{
    m_levels->removeAllChildrenWithCleanup(true);
    GameUpstarManager* upstar = GameUpstarManager::getInstance();
    const int k = upstar->getUpstarCount(m_spriteId);
    const float width = m_levelView->getViewSize().width;
    const float height = LEVEL_ROW * static_cast<float>(k);
    m_levels->setContentSize(engine::Size(width, height));
    // The container is usually taller than the view; this offset shows its top, where star 1 is.
    // It is set on each refresh, so a scrolled list jumps back.
    m_levelView->setContentOffset(m_levelView->minContainerOffset());
    const int star = currentStar();
    for (int g = 1; g <= k; ++g) {
        const QuorGameObjUpstar* row = upstar->getUpstarById(m_spriteId, g);
        // A gap in the levels ends the list, though the container keeps the height for k rows.
        if (!row) break;
        // y grows upwards, so row 1 lies half a row below the top: with five rows the centres run
        // from 4.5 row heights down to 0.5.
        const float y = height - LEVEL_ROW / 2 - LEVEL_ROW * static_cast<float>(g - 1);
        engine::Label* number = SceneUtil::label(std::to_string(g), 22);
        number->setTextColor(kLevelColour);
        number->setPosition(number->getContentSize().width / 2 + 28, y);
        m_levels->addChild(number);
        // At star 3 the rows 1 to 3 get up_img_3.png and the later ones up_img_4.png.
        engine::Sprite* mark = SceneUtil::frameSprite(star >= g ? "up_img_3.png" : "up_img_4.png");
        const float markX = 28 + 45;
        mark->setPosition(markX, y);
        m_levels->addChild(mark);
        engine::Label* text =
            leftLabel(UpstarGain::levelText(row), 22, m_levels, markX - mark->getContentSize().width / 2 + 60, y);
        text->setTextColor(kLevelColour);
    }
}

void DialogUpstar::initAttr()
{
    m_attr->removeAllChildrenWithCleanup(true);
    // One row height for the title and eight for the attributes, which stand two to a row: room
    // for sixteen entries.
    const float height = ATTR_ROW * 9;
    m_attr->setContentSize(engine::Size(m_attrView->getViewSize().width, height));
    m_attrView->setContentOffset(m_attrView->minContainerOffset());
    leftLabel(SceneUtil::str(UpstarGain::TITLE_TEXT), 22, m_attr, 22, height - ATTR_ROW / 2);
    const auto rows = UpstarGain::attributeRows(m_spriteId, currentStar());
    for (int j = 0; j < UpstarGain::ROW_COUNT; ++j) {
        const UpstarGain::AttributeRow& row = rows[j];
        // Even entries go left and odd ones right. Entry 3 lands at x 260 in the second attribute
        // row, 2.5 row heights below the top.
        const float y = height - ATTR_ROW - ATTR_ROW / 2 - ATTR_ROW * static_cast<float>(j / 2);
        float x = j % 2 == 0 ? 22 : 260;
        engine::Label* name = leftLabel(std::string(SceneUtil::str(row.textId)) + ": ", 22, m_attr, x, y);
        // Name, base value and gain follow each other without a fixed column, so x moves on by the
        // measured width of each label.
        x += name->getContentSize().width;
        engine::Label* base = leftLabel(std::to_string(row.base), 22, m_attr, x, y);
        x += base->getContentSize().width;
        const std::string gain = UpstarGain::gainText(row.gain, row.valueType);
        if (gain.empty()) continue;
        engine::Label* label = leftLabel(gain, 22, m_attr, x, y);
        label->setTextColor(engine::Color4B(UpstarGain::gainColour(row.gain), 255));
        // The tag keeps the plain gain number on the label beside its formatted text.
        label->setTag(row.gain);
    }
}

// With a next star it draws the sprite twice, now and one star higher, with an arrow and the gain
// between them; at the last star one centred portrait remains.
void DialogUpstar::initFigure()
{
    m_figure->removeAllChildrenWithCleanup(true);
    const engine::Size area = m_figure->getContentSize();
    const int star = currentStar();
    const QuorGameObjUpstar* next = GameUpstarManager::getInstance()->getUpstarById(m_spriteId, star + 1);
    auto portrait = [&](float x, int stars) {
        engine::Sprite* picture = SceneUtil::frameSprite(portraitFrame(m_spriteId));
        picture->setPosition(x, picture->getContentSize().height / 2 + 22);
        m_figure->addChild(picture);
        SpriteCard::addStarRows(m_figure, stars, "up_img_3.png", x, area.height - 10, area.height - 40);
    };
    if (!next) {
        portrait(area.width / 2, star);
        return;
    }
    // Each portrait gets a column of this width, which leaves 100 points for the arrow. An area
    // 500 wide has columns of 200, so the portraits stand at 100 and 400 and the arrow at 250.
    const float columnX = area.width / 2 - 50;
    engine::Sprite* arrow = SceneUtil::frameSprite("up_img_1.png");
    arrow->setPosition(area.width / 2, area.height / 2);
    m_figure->addChild(arrow);
    engine::Label* raise = SceneUtil::label("[" + GameComm::getSpanTypeName(next->span) + " +" +
                                                UpstarGain::valueText(next->value, next->valuetype) + "]",
                                            22);
    raise->setTextColor(engine::Color4B(255, 255, 0, 255));
    // Puts the text's lower edge 5 points above the arrow.
    raise->setPosition(area.width / 2, arrow->getPositionY() + arrow->getContentSize().height / 2 + 5 +
                                           raise->getContentSize().height / 2);
    m_figure->addChild(raise);
    portrait(columnX / 2, star);
    portrait(area.width - columnX / 2, star + 1);
}

// Does not use its argument, so onClickGuideUpstar can pass null. Nothing on screen changes yet:
// the waiting sign stays until onRspSpriteUpstar hides it, and the star is redrawn from there.
void DialogUpstar::onClickUp(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    GameUpstarManager::getInstance()->onReqSpriteUpstar(m_spriteId);
}

// Pressing through the guide mask counts as pressing the button. The mask is then removed, and
// m_guideMask is cleared if it pointed at this one, so that no pointer to a removed node is left.
bool DialogUpstar::onClickGuideUpstar(void* mask)
{
    onClickUp(nullptr);
    if (auto* node = static_cast<engine::Node*>(mask)) node->removeFromParentAndCleanup(true);
    if (mask == m_guideMask) m_guideMask = nullptr;
    return true;
}

// Serves both the frame's close button and the OK button shown at the last star.
void DialogUpstar::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}

bool DialogUpstar::onRspSpriteUpstar(const qv::rsp_spirite_upstar& reply)
{
    // Comes before the result check, so a refused upgrade also frees the screen; in that case the
    // contents stay as they were.
    DialogWaiting::hide();
    if (reply.result().result() == 0) {
        GameFlowLinks::playEffect(SOUND_UPSTAR);
        refreshData();
    }
    return true;
}
