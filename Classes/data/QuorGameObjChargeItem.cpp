// Top-up offers from the server's list.
#include "data/QuorGameObjChargeItem.h"

#include "msg_charge.pb.h"

// Copies a server entry onto the offer in place, so the same record can take later entries too.
void QuorGameObjChargeItem::apply(const qv::obj_charge_item& entry)
{
    chargeid = entry.chargeid();
    listtype = entry.listtype();
    money = entry.money();
    userdiamond = entry.userdiamond();
    givediamond = entry.givediamond();
    img = entry.img();
    sdkindex = entry.sdkindex();
    // An absent text would read as its default and overwrite the one held, hence the checks.
    if (entry.has_sdkpaycode()) sdkpaycode = entry.sdkpaycode();
    if (entry.has_sdkreserved()) sdkreserved = entry.sdkreserved();
    if (entry.has_orderext()) orderext = entry.orderext();
    if (entry.has_feename()) feename = entry.feename();
}
