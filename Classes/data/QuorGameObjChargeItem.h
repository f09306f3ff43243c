// One real-money top-up offer.
#pragma once

#include <string>

namespace qv {
class obj_charge_item;
}

struct QuorGameObjChargeItem {
    // listtype values.
    static constexpr int kListNormal = 1;
    static constexpr int kListSpecial = 2;

    // Copies the required fields and each optional text the entry carries; absent ones keep their value.
    void apply(const qv::obj_charge_item& entry);

    int chargeid = 0;  // the key
    int listtype = 0;
    int money = 0;  // hundredths of the currency unit
    int userdiamond = 0;
    int givediamond = 0;
    std::string img;
    int sdkindex = 0;
    std::string sdkpaycode;
    std::string sdkreserved;
    std::string orderext;
    std::string feename;
};
