// The order answer's rules.
#include "dialog/charge/ChargeOrder.h"

#include "core/NbxPhoneUtils.h"

namespace ChargeOrder {

Outcome onReply(bool accepted, const std::string& otherChannel, const std::string* tip)
{
    Outcome outcome;
    if (accepted) {
        // "0": the channel takes payments outside the game.
        outcome.pay = otherChannel != "0";
        return outcome;
    }
    if (tip) outcome.toast = *tip;
    return outcome;
}

std::string otherChannel()
{
    char buffer[128] = {};
    NbxPhoneUtils::getOtherChannel(buffer, sizeof buffer);
    return buffer;
}

}  // namespace ChargeOrder
