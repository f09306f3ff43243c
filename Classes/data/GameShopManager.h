// The in-game shop: the server's shop entries in index order, the buy request and its outcome.
#pragma once

#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjShopItem.h"

#include <vector>

namespace qv {
class rsp_buy_shopitem;
class rsp_shop;
}  // namespace qv

class GameShopManager : public GameDataManager<GameShopManager> {
public:
    // Sends req_shop {own id}; shopArrived does not change.
    int onReqShop();
    // Sends req_buy_shopitem {index, count, unit}; unit 0 pays with diamonds, 1 with gold.
    int onReqBuyShopItem(int index, int count, int unit);

    // The list callback (owned; the previous one is deleted, null clears): each rsp_shop, after it was applied.
    void setDelegate(GameDelegateFor<const qv::rsp_shop&>* callback) { m_listCallback.set(callback); }
    // The buy callback (owned, likewise): each rsp_buy_shopitem.
    void setBuyDelegate(GameDelegateFor<const qv::rsp_buy_shopitem&>* callback) { m_buyCallback.set(callback); }

    int getShopItemCount() const { return m_items.size(); }
    // The entry at position `i` of the sorted list, or null outside the list.
    QuorGameObjShopItem* getShopItemByIndex(int i) const { return m_items.at(i); }
    // The entries of that type, in list order; they stay the manager's (valid until the next rsp_shop).
    std::vector<QuorGameObjShopItem*> getShopItemByType(int type) const;
    int getShopItemCountByType(int type) const;

    // Strict less-than on index: the list order.
    static bool sort_shop_item(const QuorGameObjShopItem& a, const QuorGameObjShopItem& b) { return a.index < b.index; }

    bool onRspShop(const qv::rsp_shop& message);
    bool onRspBuyShopItem(const qv::rsp_buy_shopitem& message);

    // Set by every rsp_shop; never cleared.
    bool shopArrived = false;

private:
    friend class GameDataManager<GameShopManager>;
    GameShopManager();
    ~GameShopManager() override = default;

    GameTypedSlot<const qv::rsp_shop&> m_listCallback;
    GameRecordList<QuorGameObjShopItem> m_items;
    GameTypedSlot<const qv::rsp_buy_shopitem&> m_buyCallback;
};
