// Shop entries from the server's list.
#include "data/QuorGameObjShopItem.h"

#include "msg_shop.pb.h"

// Overlays an entry on the record; prices, mask and sale keep their held values when absent, so
// sale stays 10000 only if no earlier entry changed it.
void QuorGameObjShopItem::apply(const qv::obj_shopitem& entry)
{
    index = entry.index();
    type = entry.type();
    articlesid = entry.aritclesid();
    unit = entry.unit();
    if (entry.has_diamondprice()) diamondprice = entry.diamondprice();
    if (entry.has_goldprice()) goldprice = entry.goldprice();
    if (entry.has_mask()) mask = entry.mask();
    if (entry.has_sale()) sale = entry.sale();
}
