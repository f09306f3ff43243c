// Damage-over-time tickers and the fighter's side of them.
#include "fight/FightDot.h"

#include "core/GameManager.h"
#include "data/QuorGameObjDotInfo.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightBlood.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightMemberMath.h"

#include <algorithm>

FightDot* FightDot::create(const QuorGameObjDotInfo* entry, FightMember* fighter)
{
    return engine::createAutoreleased<FightDot>(entry, fighter);
}

bool FightDot::init(const QuorGameObjDotInfo* entry, FightMember* owner)
{
    if (!entry || !owner || !engine::Node::init()) return false;
    fighter = owner;
    dotId = entry->dotid;
    dotType = entry->type;
    endTime = entry->endtime;
    tickInterval = entry->pertime;
    dotValue = entry->per;
    tickElapsed = 0;
    // The first tick happens during creation, so the type and value must be set before this call.
    fighter->runDot(dotType, dotValue);
    scheduleUpdate();
    return true;
}

void FightDot::update(float dt)
{
    // The end is tested before the tick, so no tick falls in the frame that reaches the end time.
    // The return is needed because deleteDot gives up the fighter's hold on this ticker.
    if (GameManager::getInstance()->getPreciseServerTime() >= endTime) {
        fighter->deleteDot(this);
        return;
    }
    tickElapsed = static_cast<int>(static_cast<float>(tickElapsed) + dt * 1000.0f);
    if (tickElapsed >= tickInterval) {
        // The count restarts from 0 and drops any excess: with an interval of 1000, reaching 1006
        // ticks once and starts over. A long frame therefore gives one tick, not several.
        tickElapsed = 0;
        fighter->runDot(dotType, dotValue);
    }
}

// --- The fighter's tickers -------------------------------------------------------------------------------

FightDot* FightMember::getDotById(int dotId) const
{
    for (FightDot* ticker : dotTickers)
        if (ticker->getDotId() == dotId) return ticker;
    return nullptr;
}

// Applies the pending entries to the tickers. A nonzero opt starts a ticker or, for a known id,
// changes only its end time, leaving value and interval alone; an opt of 0 ends it.
void FightMember::refreshDot()
{
    QuorGameObjFightUser* record = getRecord();
    QuorGameObjFightSprite* sprite = record ? record->getFightSprite() : nullptr;
    if (!sprite) return;
    for (const auto& entry : sprite->dots) {
        FightDot* ticker = getDotById(entry->dotid);
        if (entry->opt != 0) {
            if (ticker) {
                ticker->setEndTime(entry->endtime);
            } else if ((ticker = FightDot::create(entry.get(), this))) {
                // This reference belongs to dotTickers and is paired with the release in
                // deleteDot; the parent holds its own.
                ticker->retain();
                dotTickers.push_back(ticker);
                addChild(ticker);
            }
        } else if (ticker) {
            deleteDot(ticker);
        }
    }
    // Emptied so that the same entries are not applied again on the next call.
    sprite->dots.clear();
}

void FightMember::runDot(int type, int value)
{
    if (type != 0 || value == 0) return;
    FightBlood* bar = ownBar();
    const QuorGameObjFightUser* record = getRecord();
    if (!bar || !record || !record->getFightSprite()) return;
    // The value is signed and is added to the health shown on the bar, not to the record's: 500
    // shown with -30 gives 470.
    const int hp = value + bar->getShownHp();
    bar->setPercentage(FightMemberMath::hpFill(hp, record->getFightSprite()->maxblood), hp);
    if (FightMap* map = FightMap::getInstance())
        map->AddJumpNum(getPosition() + engine::Vec2(0, getContentSize().height / 2), value, false);
}

void FightMember::deleteDot(FightDot* ticker)
{
    auto it = std::find(dotTickers.begin(), dotTickers.end(), ticker);
    // A ticker no longer in the list was already given up, so a second call does not release it
    // twice.
    if (it == dotTickers.end()) return;
    dotTickers.erase(it);
    // The parent keeps the ticker to the end of the frame, so it may be removed from its own update.
    ticker->removeFromParent();
    ticker->release();
}
