// One top-up item as the payment library needs it, made from a top-up list entry.
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace qv {
class obj_charge_item;
}

class PayInfo : public engine::Ref {
public:
    // Copies the entry's chargeid, money, sdkpaycode, feename and orderext and takes the given sdk index; the
    // object is autoreleased. Returns null (with a log line) when the pay code does not fit its 63 bytes, since a
    // cut code would name another product; a fee name longer than 255 bytes is cut at a character boundary.
    static PayInfo* create(const qv::obj_charge_item& item, int sdkIndex);

    PayInfo() = default;
    bool init(const qv::obj_charge_item& item, int sdkIndex);

    unsigned int getItemId() const { return m_itemId; }
    float getPrice() const { return m_price; }
    const char* getPayCode() const { return m_payCode; }
    const char* getFeeName() const { return m_feeName; }
    const char* getReserved1() const { return m_reserved1; }
    const char* getReserved2() const { return m_reserved2; }
    const std::string& getOrderExt() const { return m_orderExt; }
    int getSdkIndex() const { return m_sdkIndex; }

private:
    unsigned int m_itemId = 0;
    float m_price = 0;
    char m_payCode[64] = {};
    char m_feeName[256] = {};
    char m_reserved1[64] = {};
    char m_reserved2[64] = {};
    std::string m_orderExt;
    int m_sdkIndex = 0;
};
