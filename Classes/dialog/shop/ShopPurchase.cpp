// The shop's buy buttons and purchase requests.
#include "dialog/shop/ShopPurchase.h"

#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameManager.h"
#include "data/GameShopManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjShopItem.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

namespace ShopPurchase {

// The icon becomes a child of the button, so its position is in the button's own coordinates and
// it moves with the button.
BuyButton buyButton(ShopPrice::Currency currency, float iconLeft, std::function<void(engine::Node*)> onPress)
{
    BuyButton made;
    made.button = SceneUtil::scaleButton("comm_img_2.png", std::move(onPress));
    const engine::Size s = made.button->getContentSize();
    made.icon = SceneUtil::frameSprite(currency == ShopPrice::DIAMONDS ? "comm_img_22.png" : "comm_img_21.png");
    made.icon->setPosition(made.icon->getContentSize().width / 2 + iconLeft, s.height / 2);
    made.button->addChild(made.icon);
    return made;
}

// The sound plays before any check, so a refused purchase is heard as well.
bool buy(const QuorGameObjShopItem* item, ShopPrice::Currency currency, int quantity)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    if (!item) return false;
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // Without user data the balance counts as 0, which covers nothing but an item whose shown
    // price is zero or less.
    const long long balance = profile ? (currency == ShopPrice::DIAMONDS ? profile->money : profile->gold) : 0;
    // Compares against the same truncated price the player sees: at 169 each, 3 units need 507.
    if (!ShopPrice::covers(balance, ShopPrice::unitPrice(*item, currency), quantity)) {
        SceneUtil::toast(SceneUtil::str(currency == ShopPrice::DIAMONDS ? TEXT_NO_DIAMONDS : TEXT_NO_GOLD));
        return false;
    }
    // No deadline: a purchase whose answer is still to come must not be followed by a second one.
    DialogWaiting::showUntilAnswered();
    // The Currency value itself travels as the request's unit, so the enum's numbers 0 and 1 must
    // not change.
    GameShopManager::getInstance()->onReqBuyShopItem(item->index, quantity, currency);
    return true;
}

}  // namespace ShopPurchase
