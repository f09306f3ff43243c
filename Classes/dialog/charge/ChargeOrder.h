// What the top-up list does with the server's answer to an order: an accepted order goes on to the
// platform payment unless the device's other-channel value is "0"; a refused one shows the server's
// tip, when it sent one.
#pragma once

#include <string>

namespace ChargeOrder {

struct Outcome {
    bool pay = false;   // hand the order to the payment bridge
    std::string toast;  // shown when not empty
};

// `tip` is null when the reply carries none.
Outcome onReply(bool accepted, const std::string& otherChannel, const std::string* tip);

// The device's other-channel value (at most 127 characters).
std::string otherChannel();

}  // namespace ChargeOrder
