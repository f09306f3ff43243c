#include "core/PayInfo.h"

#include "engine/Log.h"

#include "msg_charge.pb.h"

#include <cstring>

namespace {

// Copies at most size - 1 bytes, never ending inside a UTF-8 sequence, and terminates.
void copyCut(char* out, size_t size, const std::string& text)
{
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
    if (item.sdkpaycode().size() >= sizeof(m_payCode)) {
        engine::log("PayInfo: pay code of item %d is longer than %zu bytes, item left out", item.chargeid(),
                    sizeof(m_payCode) - 1);
        return nullptr;
    }
    PayInfo* info = new PayInfo();
    info->m_itemId = static_cast<unsigned int>(item.chargeid());
    info->m_price = static_cast<float>(item.money());
    copyCut(info->m_payCode, sizeof info->m_payCode, item.sdkpaycode());
    copyCut(info->m_feeName, sizeof info->m_feeName, item.feename());
    info->m_orderExt = item.orderext();
    info->m_sdkIndex = sdkIndex;
    return info;
}
