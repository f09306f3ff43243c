// Colour changes: to a colour, or by signed channel offsets.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

// The start colour is read anew on each start, so creating the action early does not fix where the
// blend begins.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_from;
    Color3B m_to;
};

// Offsets may push a channel past its range; update limits the result to 0 to 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* reverse() const override;

private:
    Color3B m_from;
    // Signed and wider than a channel, since offsets from -255 to 255 do not fit in 8 bits.
    int16_t m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
};

}  // namespace engine
