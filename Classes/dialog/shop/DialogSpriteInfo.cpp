// The sprite information pop-up.
#include "dialog/shop/DialogSpriteInfo.h"

#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/WidgetRichText.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSprite.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/charge/DialogFirstCharge.h"
#include "dialog/shop/ShopPrice.h"
#include "dialog/shop/ShopPurchase.h"
#include "dialog/upstar/UpstarGain.h"
#include "fight/SkillDisplayLayer.h"
#include "scene/SceneUtil.h"

#include <cstdio>
#include <string>

namespace {

// Shows one sprite with a skill preview, two skill cards, an attribute panel that can take the
// cards' place and, when a shop item was given, a way to get the sprite. initItem() builds all of
// it, and positions worked out for the cards are reused for the attribute panel and its toggle
// buttons. A card carries its skill id in its tag, which onMenuCallback() hands to the preview.
// Whether the attribute panel is open is not stored separately: it is read from the visibility of
// one toggle button, so changes have to go through setPanelOpen().
const engine::Color4B kSkillText(139, 244, 243, 255);
const engine::Color4B kYellow(255, 255, 0, 255);
const engine::Color4B kPriceText(198, 96, 0, 255);

// The label is anchored at the middle of its left edge, so x is where the text starts and the next
// piece of a row can follow at x plus the label's width.
engine::Label* leftLabel(const std::string& text, float size, engine::Node* parent, float x, float y)
{
    engine::Label* label = SceneUtil::label(text, size);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

}  // namespace

DialogSpriteInfo* DialogSpriteInfo::create(int spriteId, const QuorGameObjShopItem* item)
{
    return engine::createAutoreleased<DialogSpriteInfo>(spriteId, item);
}

bool DialogSpriteInfo::initItem(int spriteId, const QuorGameObjShopItem* item)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_spriteId = spriteId;
    // m_item stays empty when the pop-up is opened for information only; the buy area is built
    // only when it is set.
    if (item) m_item = *item;
    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(spriteId);

    FramedPopupSpec spec;
    spec.size = engine::Size(PANEL_WIDTH, PANEL_HEIGHT);
    spec.innerFrame.clear();
    FramedPopup popup = FramedPopup::build(this, spec);
    m_panel = popup.frame;
    engine::Label* name = SceneUtil::label(sprite ? sprite->name : std::string(), 26);
    name->enableOutline(engine::Color4B(34, 136, 180, 255), 2);
    name->setAnchorPoint(engine::Vec2(0.5f, 0));
    name->setPosition(popup.plate->getContentSize().width / 2, 5);
    popup.plate->addChild(name);

    engine::NineSliceSprite* info =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_34.png", engine::Rect(40, 40, 10, 10));
    // With an item the frame is 90 points shorter. Its top stays in place, so the room is gained
    // at the bottom, where the buy area goes.
    const engine::Size fs(PANEL_WIDTH - 55, item ? 450 : 540);
    info->setContentSize(fs);
    info->setPosition(PANEL_WIDTH / 2, PANEL_HEIGHT - 85 - fs.height / 2);
    m_panel->addChild(info);
    m_info = info;
    // These are the frame's left and bottom edges in panel coordinates. The preview and the cards
    // are not children of the frame, so they need them to line up with it.
    const float L = info->getPositionX() - fs.width / 2, B = info->getPositionY() - fs.height / 2;

    WidgetRichText* desc = WidgetRichText::create(sprite ? sprite->desc.c_str() : "", engine::Size(PREVIEW_WIDTH, 0), 4,
                                                  SceneUtil::FONT, 22, engine::Color3B(255, 255, 255), 1.0f);
    // The description is built before the preview because its height depends on the text, and the
    // preview takes what remains.
    float descHeight = 0;
    if (desc) {
        desc->setPosition(GAP, GAP);
        info->addChild(desc);
        descHeight = desc->getContentSize().height;
    }

    // Three gaps and the description come off the frame's height. With a frame 450 high, and if
    // GAP were 10 and the text 60 high, the preview would be 450 - 20 - 60 - 10 = 360 high.
    const engine::Size previewSize(PREVIEW_WIDTH, fs.height - 2 * GAP - descHeight - GAP);
    m_preview = SkillDisplayLayer::create(previewSize);
    if (m_preview) {
        m_preview->setPosition(L + GAP, B + fs.height - GAP - previewSize.height);
        m_panel->addChild(m_preview, 0, TAG_PREVIEW);
    }

    // Two cards and three gaps fill the frame's height exactly: twice (height / 2 - 1.5 GAP) plus
    // 3 GAP is the height again.
    const engine::Size card(fs.width - PREVIEW_WIDTH - 3 * GAP, fs.height / 2 - 1.5f * GAP);
    const float cardX = L + GAP + PREVIEW_WIDTH + GAP + card.width / 2;
    const float firstY = B + fs.height - GAP - card.height / 2;
    // If the sprite is not found, both cards are still built, with skill id 0, so later code can
    // rely on m_card1 and m_card2.
    m_card1 = createItem(card, sprite ? sprite->activeskill1 : 0);
    m_card1->setPosition(cardX, firstY);
    popup.menu->addChild(m_card1);
    m_card2 = createItem(card, sprite ? sprite->activeskill2 : 0);
    m_card2->setPosition(cardX, firstY - card.height - GAP);
    popup.menu->addChild(m_card2);

    // The panel covers both cards and the gap between them, so its centre is the middle of that
    // gap. The cards' final size and position must be known before this call.
    createShuxing(engine::Size(card.width, 2 * card.height + GAP),
                  engine::Vec2(cardX, firstY - card.height / 2 - GAP / 2));

    const float cardLeft = cardX - card.width / 2, cardTop = firstY + card.height / 2;
    // Both toggle buttons have the same picture, place and handler. Only one is visible at a time,
    // and which one it is records whether the attribute panel is open.
    for (engine::MenuItem** button : {&m_closedButton, &m_openButton}) {
        *button = SceneUtil::scaleButtonFile("comm/back_n.png", [this](engine::Node* s) { onClickShuxing(s); });
        (*button)->setPosition(cardLeft - 20 - (*button)->getContentSize().width / 2, cardTop - 20);
        popup.menu->addChild(*button);
    }
    // This matches the attribute panel, which createShuxing() leaves hidden.
    m_openButton->setVisible(false);

    // B is the lower edge of the info frame, so B / 2 is the middle of the strip below it.
    if (m_item) createBuyArea(popup.menu, B / 2);
    // The preview starts with the first skill.
    onMenuCallback(m_card1);
    return true;
}

// Builds one skill card, which is itself the menu item that is pressed. An unknown skill id gives
// a card with empty texts rather than null, so the caller can place the result without a test.
engine::MenuItem* DialogSpriteInfo::createItem(const engine::Size& size, int skillId)
{
    engine::MenuItem* item =
        engine::MenuItem::create([this](engine::Ref* sender) { onMenuCallback(static_cast<engine::Node*>(sender)); });
    item->setContentSize(size);
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // onMenuCallback() reads the skill id back from this tag.
    item->setTag(skillId);
    engine::NineSliceSprite* back =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(30, 30, 10, 10));
    back->setContentSize(size);
    back->setPosition(size.width / 2, size.height / 2);
    item->addChild(back);

    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
    engine::Sprite* icon = SceneUtil::frameSprite("skill" + std::to_string(skillId) + ".png");
    const engine::Size is = icon->getContentSize();
    icon->setPosition(is.width / 2 + 15, size.height - 15 - is.height / 2);
    back->addChild(icon);
    engine::Label* name =
        leftLabel(skill ? skill->skillname : std::string(), 26, back, 15 + is.width + 8, icon->getPositionY());
    name->enableOutline(kSkillText, 1);
    WidgetRichText* desc =
        WidgetRichText::create(skill ? skill->skilldesc.c_str() : "", engine::Size(size.width - 30, 0), 4,
                               SceneUtil::FONT, 22, engine::Color3B(kSkillText), 1.0f);
    if (desc) {
        // Its top-left corner 10 points below the icon's bottom-left.
        const float top = icon->getPositionY() - is.height / 2 - 10;
        desc->setPosition(15, top - desc->getContentSize().height);
        back->addChild(desc);
    }
    return item;
}

// Builds the attribute panel once, hidden, with a title above a scrolling list: a row for the
// element first, then one for each attribute. It uses m_panel and m_spriteId, so both must be set
// before. The star level is read here and not again, so a later change does not show in an open
// pop-up.
void DialogSpriteInfo::createShuxing(const engine::Size& size, const engine::Vec2& position)
{
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(30, 30, 10, 10));
    panel->setContentSize(size);
    panel->setPosition(position);
    panel->setVisible(false);
    m_panel->addChild(panel, 2);
    m_attr = panel;

    engine::Label* title = SceneUtil::label(SceneUtil::str(UpstarGain::TITLE_TEXT), 24);
    const engine::Size ts = title->getContentSize();
    title->setPosition(ts.width / 2 + 28, size.height - 20 - ts.height / 2);
    panel->addChild(title);
    const float titleBottom = size.height - 20 - ts.height;

    // The extra ATTR_ROW is for the element's row, which stands above the attribute rows.
    const float height = ATTR_ROW + ATTR_ROW * UpstarGain::ROW_COUNT;
    m_rows = engine::Node::create();
    m_rows->setContentSize(engine::Size(size.width, height));
    // The view starts 20 points above the panel's bottom and is titleBottom - 30 high, so it ends
    // 10 points below the title.
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(size.width, titleBottom - 30), m_rows);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setPosition(0, 20);
    panel->addChild(view);
    // The container's origin is at its bottom, so the smallest offset is the one that shows the
    // first rows.
    view->setContentOffset(view->minContainerOffset());

    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(m_spriteId);
    const int wuxing = sprite ? sprite->wuxing : 0;
    // Gives the centre of row k, counted from the top. If ATTR_ROW were 40 and the height 240, row
    // 0 would be at 220 and row 1 at 180.
    auto rowY = [height](int k) { return height - ATTR_ROW / 2 - ATTR_ROW * static_cast<float>(k); };
    // The element's number is added to the first text id, so the names, like the notes below, must
    // lie in the text table in the order of those numbers. A sprite that is not found uses number
    // 0.
    engine::Label* element =
        leftLabel(std::string(SceneUtil::str(TEXT_ELEMENT)) + ":" + SceneUtil::str(TEXT_ELEMENT_NAME + wuxing), 24,
                  m_rows, 30, rowY(0));
    engine::Label* note = leftLabel(std::string(" (") + SceneUtil::str(TEXT_ELEMENT_NOTE + wuxing) + ")", 24, m_rows,
                                    30 + element->getContentSize().width + 5, rowY(0));
    note->setTextColor(kYellow);

    const QuorGameObjMySprite* mine = GameRoleManager::getInstance()->getMySpriteById(m_spriteId);
    // A sprite the player does not own has no record of its own and is shown with 0 stars.
    const auto rows = UpstarGain::attributeRows(m_spriteId, mine ? mine->star : 0);
    for (int j = 0; j < UpstarGain::ROW_COUNT; ++j) {
        const UpstarGain::AttributeRow& row = rows[j];
        const float y = rowY(j + 1);
        // x moves along the row by the width of each label, so caption, base value and gain follow
        // one another whatever their lengths.
        float x = 30;
        engine::Label* text = leftLabel(std::string(SceneUtil::str(row.textId)) + ": ", 24, m_rows, x, y);
        x += text->getContentSize().width;
        engine::Label* base = leftLabel(std::to_string(row.base), 24, m_rows, x, y);
        x += base->getContentSize().width;
        // There is no label when the gain has no text; the row then ends after the base value.
        if (engine::Label* gain = createAttrTTF(row.gain, row.valueType)) {
            gain->setAnchorPoint(engine::Vec2(0, 0.5f));
            gain->setPosition(x, y);
            m_rows->addChild(gain);
        }
    }
}

// The label returned has no parent yet; the caller must add it to a node. Its tag keeps the plain
// number behind the formatted text.
engine::Label* DialogSpriteInfo::createAttrTTF(int value, int valueType)
{
    const std::string text = UpstarGain::gainText(value, valueType);
    if (text.empty()) return nullptr;
    engine::Label* label = SceneUtil::label(text, 22);
    label->setTag(value);
    label->setTextColor(engine::Color4B(UpstarGain::gainColour(value), 255));
    return label;
}

// Chooses one of three contents, in this order: a note for a sprite already owned, a button to the
// first charge dialog for that offer's sprite, or the buy buttons. The first two return early, so
// the buy buttons stay null in those cases. m_item must be set, as the last case reads it without
// a test.
void DialogSpriteInfo::createBuyArea(engine::Node* menu, float y)
{
    GameRoleManager* roles = GameRoleManager::getInstance();
    const float mid = menu->getContentSize().width / 2;
    if (roles->getMySpriteById(m_spriteId)) {
        m_ownedLabel = SceneUtil::label(SceneUtil::str(TEXT_OWNED), 30);
        m_ownedLabel->setPosition(PANEL_WIDTH / 2, y);
        m_panel->addChild(m_ownedLabel, 1);
        return;
    }
    if (m_spriteId == roles->firstChargeSpriteId) {
        m_firstChargeButton = SceneUtil::scaleButton(
            "comm_img_red.png", [this](engine::Node* s) { onClickToFirstCharge(s); },
            SceneUtil::label(SceneUtil::str(TEXT_FIRST_CHARGE), 30));
        m_firstChargeButton->setPosition(mid, y);
        menu->addChild(m_firstChargeButton);
        return;
    }
    if (ShopPrice::buysWithDiamonds(m_item->unit)) m_diamondButton = addBuyButton(ShopPrice::DIAMONDS, menu);
    if (ShopPrice::buysWithGold(m_item->unit)) m_goldButton = addBuyButton(ShopPrice::GOLD, menu);
    if (m_diamondButton && m_goldButton) {
        // Each button keeps 50 points from the middle, which leaves 100 between them.
        m_diamondButton->setPosition(mid - 50 - m_diamondButton->getContentSize().width / 2, y);
        m_goldButton->setPosition(mid + 50 + m_goldButton->getContentSize().width / 2, y);
    } else if (engine::MenuItem* only = m_diamondButton ? m_diamondButton : m_goldButton) {
        only->setPosition(mid, y);
    }
}

// The price starts 5 points after the icon, which is taken to begin at 23, the same number given
// to buyButton(). With an icon 40 wide the text starts at 68.
engine::MenuItem* DialogSpriteInfo::addBuyButton(ShopPrice::Currency currency, engine::Node* menu)
{
    const ShopPurchase::BuyButton made =
        ShopPurchase::buyButton(currency, 23, [this, currency](engine::Node*) { buy(currency); });
    engine::MenuItem* button = made.button;
    const float iw = made.icon->getContentSize().width;
    leftLabel(std::to_string(ShopPrice::unitPrice(*m_item, currency)), 26, button, 23 + iw + 5,
              button->getContentSize().height / 2)
        ->setTextColor(kPriceText);
    menu->addChild(button);
    return button;
}

void DialogSpriteInfo::onMenuCallback(engine::Node* card)
{
    // The preview's user data holds the card shown last, so pressing the same card again does not
    // restart its skill. Cards are compared, not skill ids, so two cards with the same skill still
    // count as different.
    if (!m_preview || !card || m_preview->getUserData() == card) return;
    m_preview->setUserData(card);
    m_preview->showSkill(card->getTag(), m_spriteId, 1.0f);
}

// The closed-state button is visible while the panel is closed, so a hidden one means open. Before
// the buttons exist the answer is false.
bool DialogSpriteInfo::isAttributePanelOpen() const
{
    return m_closedButton && !m_closedButton->isVisible();
}

// Switches all five nodes together, since the panel and the cards share the same area and the
// toggle buttons hold the state. None of the pointers is tested, so it may run only after
// initItem() has built them.
void DialogSpriteInfo::setPanelOpen(bool open)
{
    m_closedButton->setVisible(!open);
    m_openButton->setVisible(open);
    m_attr->setVisible(open);
    m_card1->setVisible(!open);
    m_card2->setVisible(!open);
}

void DialogSpriteInfo::onClickShuxing(engine::Node*)
{
    setPanelOpen(!isAttributePanelOpen());
}

// A tap outside the open attribute panel closes that panel and brings the cards back; the pop-up
// itself stays. Both the corner and the touch are in world coordinates. With the corner at y 100
// and a panel 300 high, touches from 70 to 430 count as inside.
void DialogSpriteInfo::onModalTouchEnded(engine::Touch* touch)
{
    if (!isAttributePanelOpen() || !touch) return;
    // The panel's rectangle, 30 points taller above and below, keeps it open.
    const engine::Vec2 origin = m_attr->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size size = m_attr->getContentSize();
    const engine::Vec2 at = touch->getLocation();
    const bool inside = at.x >= origin.x && at.x <= origin.x + size.width && at.y >= origin.y - 30 &&
                        at.y <= origin.y + size.height + 30;
    if (!inside) setPanelOpen(false);
}

void DialogSpriteInfo::onClickDiamondBuy(engine::Node*)
{
    buy(ShopPrice::DIAMONDS);
}

void DialogSpriteInfo::onClickGoldBuy(engine::Node*)
{
    buy(ShopPrice::GOLD);
}

// A sprite is bought one at a time. The pop-up closes only when ShopPurchase::buy() returns true;
// otherwise it stays open for another try.
void DialogSpriteInfo::buy(ShopPrice::Currency currency)
{
    if (ShopPurchase::buy(m_item ? &*m_item : nullptr, currency, 1)) close();
}

void DialogSpriteInfo::onClickToFirstCharge(engine::Node*)
{
    LobbyScreenTable::addDialog(DialogFirstCharge::create());
    // Closing comes last, so no member is used after the pop-up has begun to go away.
    close();
}
