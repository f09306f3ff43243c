/*
 * Turns one charge item from a server message into an autoreleased object with fixed-size text
 * fields. A pay code that does not fit rejects the item, while a long fee name is shortened.
 */
#include "core/PayInfo.h"

#include "engine/Log.h"

#include "msg_charge.pb.h"

#include <cstring>

namespace {

// Copies at most size - 1 bytes, never ending inside a UTF-8 sequence, and terminates.
void copyCut(char* out, size_t size, const std::string& text)
{
    // text[n] is the first byte left out; while it is a continuation byte, the cut moves back.
    // With size 4 and "abé" (4 bytes), n goes from 3 to 2 and "ab" is kept. size must be at least
    // 1.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

PayInfo* PayInfo::create(const qv::obj_charge_item& item, int sdkIndex)
{
    return engine::createAutoreleased<PayInfo>(item, sdkIndex);
}

bool PayInfo::init(const qv::obj_charge_item& item, int sdkIndex)
{
    if (item.sdkpaycode().size() >= sizeof(m_payCode)) {
        engine::log("PayInfo: pay code of item %d is longer than %zu bytes, item left out", item.chargeid(),
                    sizeof(m_payCode) - 1);
        return false;
    }
    m_itemId = static_cast<unsigned int>(item.chargeid());
    m_price = static_cast<float>(item.money());
    copyCut(m_payCode, sizeof m_payCode, item.sdkpaycode());
    copyCut(m_feeName, sizeof m_feeName, item.feename());
    m_orderExt = item.orderext();
    m_sdkIndex = sdkIndex;
    return true;
}
