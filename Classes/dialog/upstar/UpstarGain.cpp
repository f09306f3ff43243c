// Star-up gains per attribute and their texts.
#include "dialog/upstar/UpstarGain.h"

#include "core/GameComm.h"
#include "data/GameRoleManager.h"
#include "data/GameUpstarManager.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjUpstar.h"

#include <cstdio>

namespace UpstarGain {

namespace {

// Spans run from 1 to 12 and index the arrays directly, which is why those have 13 entries, with
// entry 0 left unused.
constexpr int kMaxSpan = 12;
constexpr int kReplacingSpan = 8;  // the highest level's value counts, not the sum

}  // namespace

// Works in two passes: the levels are first collected per span, then each row picks up the total
// of its own span. The level table is therefore read once, not once per attribute.
std::array<AttributeRow, ROW_COUNT> attributeRows(int spriteId, int star)
{
    const QuorGameObjSprite* s = GameRoleManager::getInstance()->getSpriteById(spriteId);
    // Takes a pointer to the record's field so that the check for an unknown sprite stands in one
    // place.
    auto base = [s](int QuorGameObjSprite::*field) { return s ? s->*field : 0; };
    std::array<AttributeRow, ROW_COUNT> rows = {{
        {181, base(&QuorGameObjSprite::initblood), 1},
        {182, base(&QuorGameObjSprite::runblood), 10},
        {183, base(&QuorGameObjSprite::initattack), 2},
        {184, base(&QuorGameObjSprite::initdefense), 3},
        {185, base(&QuorGameObjSprite::view), 5},
        {186, 0, 7},
        {187, base(&QuorGameObjSprite::maxbulletcnt), 6},
        {188, base(&QuorGameObjSprite::addbullettime), 0},
        {189, base(&QuorGameObjSprite::speed), 4},
        {190, 0, 9},
        {191, 0, 8},
        {192, base(&QuorGameObjSprite::volume), 0},
        {193, 0, 0},
        {194, 0, 11},
        {195, 0, 12},
    }};
    int gain[kMaxSpan + 1] = {};
    int type[kMaxSpan + 1] = {};
    GameUpstarManager* upstar = GameUpstarManager::getInstance();
    for (int level = 1; level <= star; ++level) {
        const QuorGameObjUpstar* row = upstar->getUpstarById(spriteId, level);
        if (!row || row->span < 1 || row->span > kMaxSpan) continue;
        // Values 100, 150 and 200 for span 2 add up to 450, but 5 and then 8 for span 8 leave 8.
        gain[row->span] = row->span == kReplacingSpan ? row->value : gain[row->span] + row->value;
        type[row->span] = row->valuetype;
    }
    for (AttributeRow& row : rows) {
        // Rows without a span keep gain 0 and so get no gain text.
        if (row.span == 0) continue;
        row.gain = gain[row.span];
        row.valueType = type[row.span];
    }
    return rows;
}

std::string valueText(int value, int valueType)
{
    char text[32];
    // The division drops the remainder: 550 reads as 5% and 50 as 0%.
    if (valueType == PERCENT_TYPE)
        std::snprintf(text, sizeof text, "%d%%", value / 100);
    else
        std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string gainText(int value, int valueType)
{
    if (value == 0) return std::string();
    // Only the plus sign is added here; a negative number brings its own minus.
    return (value > 0 ? "(+" : "(") + valueText(value, valueType) + ")";
}

engine::Color3B gainColour(int value)
{
    return value > 0 ? engine::Color3B(255, 255, 0) : engine::Color3B(255, 0, 0);
}

std::string levelText(const QuorGameObjUpstar* row)
{
    if (!row) return std::string();
    return GameComm::getSpanTypeName(row->span) + " + " + valueText(row->value, row->valuetype);
}

}  // namespace UpstarGain
