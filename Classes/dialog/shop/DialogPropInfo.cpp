// The shop's purchase pop-up.
#include "dialog/shop/DialogPropInfo.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "data/GameArticleManager.h"
#include "data/QuorGameObjArticle.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/shop/ShopPrice.h"
#include "dialog/shop/ShopPriceLine.h"
#include "dialog/shop/ShopPurchase.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {
// Builds the purchase pop-up from top to bottom and keeps its quantity, totals and purchase in
// step. initItem() places the picture first and spreads the price and quantity lines over the
// height left below it, then adds the buy buttons. Every later change of quantity goes through
// ShopPrice::parseQuantity() and showTotals(), whether it comes from the end of editing or from a
// buy button. The total labels and buttons stay null for a currency the item is not bought with,
// and the code that uses them tests for that.
const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color4B kTotalText(198, 96, 0, 255);
}  // namespace

DialogPropInfo* DialogPropInfo::create(const QuorGameObjShopItem& item)
{
    return engine::createAutoreleased<DialogPropInfo>(item);
}

bool DialogPropInfo::initItem(const QuorGameObjShopItem& item)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_item = item;
    // An article id that is not found gives null here, and the name and icon then fall back to
    // empty text.
    const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(item.articlesid);

    FramedPopupSpec spec;
    spec.size = engine::Size(PANEL_WIDTH, PANEL_HEIGHT);
    spec.innerTop = 80;
    spec.innerBottom = 100;
    FramedPopup popup = FramedPopup::build(this, spec);
    m_panel = popup.frame;
    m_inner = popup.inner;
    engine::Label* name = SceneUtil::label(article ? article->name : std::string(), 24);
    name->enableOutline(engine::Color4B(34, 136, 180, 255), 2);
    name->setAnchorPoint(engine::Vec2(0.5f, 0));
    name->setPosition(popup.plate->getContentSize().width / 2, 5);
    popup.plate->addChild(name);

    const engine::Size in = m_inner->getContentSize();
    engine::Sprite* picture = SceneUtil::frameSprite((article ? article->icon : std::string()) + ".png");
    const float ph = picture->getContentSize().height;
    picture->setPosition(in.width / 2, in.height - ph / 2 - 5);
    m_inner->addChild(picture);
    m_picture = picture;
    // This is the height left under the picture, with 5 points above and 5 below it. With an inner
    // frame 300 high and a picture 110 high it is 180, which puts the price at 150 and the
    // quantity at 60.
    const float b = in.height - ph - 5 - 5;

    engine::Label* priceCaption = SceneUtil::label(SceneUtil::str(TEXT_PRICE), 26);
    priceCaption->setTextColor(kBlack);
    const engine::Size pc = priceCaption->getContentSize();
    priceCaption->setPosition(pc.width / 2 + 45, 5 * b / 6);
    m_inner->addChild(priceCaption);
    const ShopPriceLine::Style style{0.6f, 22};
    ShopPriceLine::add(m_inner, item, priceCaption->getPositionY(), item.sale, kBlack, style);
    // An item on sale gets a second line below the first with its full price; otherwise both lines
    // would show the same price.
    if (item.sale != ShopPrice::FULL_PRICE)
        ShopPriceLine::add(m_inner, item, priceCaption->getPositionY() - pc.height / 2 - 15, ShopPrice::FULL_PRICE,
                           kBlack, style);

    engine::Label* quantityCaption = SceneUtil::label(SceneUtil::str(TEXT_QUANTITY), 26);
    quantityCaption->setTextColor(kBlack);
    quantityCaption->setAnchorPoint(engine::Vec2(0, 0.5f));
    quantityCaption->setPosition(45, b / 3);
    m_inner->addChild(quantityCaption);

    m_edit = engine::EditBox::create(engine::Size(220, 45),
                                     engine::NineSliceSprite::createWithSpriteFrameName("comm_img_30.png"));
    // quantity() and buy() use m_edit without a test, so the pop-up must not come into being
    // without it.
    if (!m_edit) return false;
    m_edit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_edit->setPosition(in.width / 2 + 25, b / 3);
    m_edit->setFontName(SceneUtil::FONT);
    m_edit->setFontSize(32);
    m_edit->setFontColor(engine::Color3B(255, 255, 255));
    m_edit->setInputMode(engine::EditBox::InputMode::Numeric);
    m_edit->setReturnType(engine::EditBox::ReturnType::Done);
    // Three characters leave room for numbers above 99; they are brought into range when the text
    // is parsed, not while typing.
    m_edit->setMaxLength(3);
    m_edit->setText("1");
    m_edit->setDelegate(this);
    m_inner->addChild(m_edit);

    if (ShopPrice::buysWithDiamonds(item.unit)) m_diamondButton = addBuyButton(ShopPrice::DIAMONDS, popup.menu);
    if (ShopPrice::buysWithGold(item.unit)) m_goldButton = addBuyButton(ShopPrice::GOLD, popup.menu);
    const float mid = PANEL_WIDTH / 2;
    if (m_diamondButton && m_goldButton) {
        const engine::Size d = m_diamondButton->getContentSize(), g = m_goldButton->getContentSize();
        // The buttons stand 35 points either side of the middle. Here mid is 265, so a diamond
        // button 150 wide has its centre at 155 and its right edge at 230. Both take their y from
        // the diamond button's height, which keeps their centres on one line.
        m_diamondButton->setPosition(mid - 35 - d.width / 2, d.height / 2 + 10);
        m_goldButton->setPosition(mid + 35 + g.width / 2, d.height / 2 + 10);
    } else if (engine::MenuItem* only = m_diamondButton ? m_diamondButton : m_goldButton) {
        only->setPosition(mid, only->getContentSize().height / 2 + 10);
    }
    // This has to follow the buttons, because addBuyButton() creates the labels it writes to. The
    // count matches the "1" already in the edit box.
    showTotals(1);
    return true;
}

// Makes the button for one currency and stores its total label in the member for that currency,
// where showTotals() finds it. The label starts empty and is anchored at its left edge, so a
// longer total grows to the right.
engine::MenuItem* DialogPropInfo::addBuyButton(ShopPrice::Currency currency, engine::Node* menu)
{
    engine::MenuItem* button =
        ShopPurchase::buyButton(currency, 25, [this, currency](engine::Node*) { buy(currency); }).button;
    const engine::Size s = button->getContentSize();
    engine::Label* total = SceneUtil::label("", 26);
    total->setTextColor(kTotalText);
    total->setAnchorPoint(engine::Vec2(0, 0.5f));
    total->setPosition(90, s.height / 2);
    button->addChild(total);
    (currency == ShopPrice::DIAMONDS ? m_diamondTotal : m_goldTotal) = total;
    menu->addChild(button);
    return button;
}

int DialogPropInfo::quantity() const
{
    return ShopPrice::parseQuantity(m_edit->getText());
}

// A unit price of 30 and a count of 3 show 90. The price is widened to long long before the
// multiplication, so the product is not limited to the range of int.
void DialogPropInfo::showTotals(int count)
{
    // The unit price is truncated first, then multiplied.
    if (m_diamondTotal)
        m_diamondTotal->setString(
            std::to_string(static_cast<long long>(ShopPrice::unitPrice(m_item, ShopPrice::DIAMONDS)) * count));
    if (m_goldTotal)
        m_goldTotal->setString(
            std::to_string(static_cast<long long>(ShopPrice::unitPrice(m_item, ShopPrice::GOLD)) * count));
}

// Writes the parsed number back into the box, so that the text and the totals agree once editing
// ends.
void DialogPropInfo::editBoxReturn(engine::EditBox* box)
{
    const int count = ShopPrice::parseQuantity(box->getText());
    box->setText(std::to_string(count));
    showTotals(count);
}

void DialogPropInfo::onClickDiamondBuy(engine::Node*)
{
    buy(ShopPrice::DIAMONDS);
}

void DialogPropInfo::onClickGoldBuy(engine::Node*)
{
    buy(ShopPrice::GOLD);
}

// Reads the box again instead of relying on editBoxReturn() having run, so the number bought, the
// text and the totals are the same even if editing has not ended. ShopPurchase::buy() gets the
// address of the pop-up's own copy of the item.
void DialogPropInfo::buy(ShopPrice::Currency currency)
{
    // Whatever the edit box holds, the purchase is for 1 to 99 units, and the box says so.
    const int count = quantity();
    m_edit->setText(std::to_string(count));
    showTotals(count);
    ShopPurchase::buy(&m_item, currency, count);
}
