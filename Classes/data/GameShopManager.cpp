// Shop list replies and buying.
#include "data/GameShopManager.h"

#include "core/GameDelegate.h"

#include "msg_shop.pb.h"

// Sends the shop list and purchase requests and receives both answers through handlers registered
// here, so they are in place before the first request can go out. A list reply rebuilds the
// records from scratch, sorts them and then calls the list callback; a buy reply goes straight to
// its own callback and leaves the records alone.
GameShopManager::GameShopManager()
{
    registerHandler(MakeDelegate(this, &GameShopManager::onRspShop));
    registerHandler(MakeDelegate(this, &GameShopManager::onRspBuyShopItem));
}

int GameShopManager::onReqShop()
{
    qv::req_shop req;
    req.set_userid(userId());
    return send(req);
}

int GameShopManager::onReqBuyShopItem(int index, int count, int unit)
{
    qv::req_buy_shopitem req;
    req.set_index(index);
    req.set_count(count);
    req.set_unit(unit);
    return send(req);
}

std::vector<QuorGameObjShopItem*> GameShopManager::getShopItemByType(int type) const
{
    std::vector<QuorGameObjShopItem*> out;
    for (const auto& item : m_items)
        if (item->type == type) out.push_back(item.get());
    return out;
}

int GameShopManager::getShopItemCountByType(int type) const
{
    int count = 0;
    for (const auto& item : m_items)
        if (item->type == type) ++count;
    return count;
}

bool GameShopManager::onRspShop(const qv::rsp_shop& message)
{
    shopArrived = true;
    // A reply is the whole list, not a set of changes: one without items leaves the shop empty.
    m_items.clear();
    for (const qv::obj_shopitem& entry : message.items()) m_items.emplace()->apply(entry);
    // Stable, so entries that share an index keep the server's order.
    m_items.stableSort(&GameShopManager::sort_shop_item);
    m_listCallback.invoke(message);
    return true;
}

bool GameShopManager::onRspBuyShopItem(const qv::rsp_buy_shopitem& message)
{
    m_buyCallback.invoke(message);
    return true;
}
