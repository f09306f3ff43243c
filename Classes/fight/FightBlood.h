// A fighter's health bar, kept by the battle map in its bar layer above the fighter: a background, a fill
// in a colour that tells the own side from the others, and ticks that cut the bar into 350-HP segments.
// Its user data is the member record; its node tag is the HP it shows.
#pragma once

#include "engine/nodes/Node.h"

class QuorGameObjFightUser;
namespace engine {
class ProgressTimer;
}

class FightBlood : public engine::Node {
public:
    static constexpr int TAG_TICKS = 2000000;

    // Null without a record.
    static FightBlood* create(QuorGameObjFightUser* record);
    using engine::Node::init;
    bool init(QuorGameObjFightUser* record);
    bool initItem(QuorGameObjFightUser* record) { return init(record); }

    // Fill in percent and the HP shown (the node tag); lays the ticks again when the record's maximum
    // changed since they were laid.
    void setPercentage(float fill, int hp);
    // Lays the ticks for `maxBlood`: none for a maximum of 0 or up to one segment.
    void initBloodShu();

    // Applied to the bar and its fill.
    void setVisible(bool visible) override;
    void setOpacity(uint8_t opacity) override;

    QuorGameObjFightUser* getRecord() const { return static_cast<QuorGameObjFightUser*>(getUserData()); }
    int getUserId() const { return userId; }
    int getShownHp() const { return getTag(); }
    float getFill() const;
    engine::ProgressTimer* getFillBar() const { return fill; }
    engine::Node* getTickLayer() const { return ticks; }

    int userId = 0;
    int maxBlood = 0;

private:
    int colourIndex(const QuorGameObjFightUser* record) const;

    engine::ProgressTimer* fill = nullptr;  // child
    engine::Node* ticks = nullptr;          // child
};
