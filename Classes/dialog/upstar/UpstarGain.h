// What a sprite's star upgrades add to its attributes, as the sprite information and the star upgrade
// pop-up show it: the 15 attribute rows with their base from the sprite record and the gain summed over
// the star-up rows of levels 1 to the sprite's star, and the texts of a gain.
//
// A value is a percentage (hundredths of a percent) exactly when its type is 1, in every text here, so
// one star-up row never reads as a percentage in one place and as an amount in another.
#pragma once

#include "engine/base/Color.h"

#include <array>
#include <string>

class QuorGameObjUpstar;

namespace UpstarGain {

constexpr int ROW_COUNT = 15;
constexpr int TITLE_TEXT = 180;  // "attributes", above the rows
constexpr int PERCENT_TYPE = 1;

struct AttributeRow {
    int textId = 0;     // table 0
    int base = 0;       // from the sprite record; 0 for rows without one
    int span = 0;       // the star-up attribute feeding the gain; 0 for none
    int gain = 0;       // summed value (span 8: the highest level's value)
    int valueType = 0;  // the type of the last row that fed the gain
};

// The rows for `spriteId` at `star` (0 for a sprite not owned: no gains). An unknown sprite has bases 0;
// a missing star-up level is skipped; rows of a span outside 1 to 12 are ignored.
std::array<AttributeRow, ROW_COUNT> attributeRows(int spriteId, int star);

// The gain label's text: "" for 0, "(+5%)" / "(+500)" when positive, "(-5%)" / "(-500)" when negative.
std::string gainText(int value, int valueType);
// Yellow when positive, red when negative.
engine::Color3B gainColour(int value);
// "5%" (value / 100) for a percentage, "500" otherwise.
std::string valueText(int value, int valueType);
// A star-up row as the level list shows it: "<attribute> + 5%" / "<attribute> + 500"; "" for null.
std::string levelText(const QuorGameObjUpstar* row);

}  // namespace UpstarGain
