// The lobby's red-dot predicates.
#include "scene/LobbyRedDots.h"

#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "data/QuorGameObjMail.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSevenItem.h"
#include "data/QuorGameObjTaskActiveItem.h"
#include "data/QuorGameObjTaskItem.h"
#include "data/QuorGameObjUpstar.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"

#include <cstdlib>

namespace LobbyRedDots {

namespace {

// Decides which places in the lobby show a red dot by asking the data managers. The predicates
// take no arguments and keep no result, so each answers for the moment it is called, in any order.
// dots() pairs them with an id and an offset in one table and leaves calling them to whoever walks
// it.
constexpr int kStarStone = 840001;
constexpr int kBadgeTag = 200001;

}  // namespace

bool mailHasAttachments()
{
    PlayerMailManager* mails = PlayerMailManager::getInstance();
    for (int i = 0; i < mails->getMailCount(); ++i)
        if (const QuorGameObjMail* mail = mails->getMailByListIndex(i))
            if (mail->items.size() > 0) return true;
    return false;
}

bool friendsNeedAttention()
{
    if (PlayerChatManager::getInstance()->getUnReadMessageCount(true) > 0) return true;
    PlayerFriendManager* friends = PlayerFriendManager::getInstance();
    // The two counts differ only in the second flag; the dot shows when setting it makes the count
    // larger.
    return friends->getFriendCount(false, true) > friends->getFriendCount(false, false);
}

bool checkInOpen()
{
    return PlayerCheckInManager::getInstance()->todayStatus == 0;
}

bool sevenDayOpen()
{
    PlayerSevenDayManager* days = PlayerSevenDayManager::getInstance();
    // A finished event wins over the day's own status, and below, a day without an item counts as
    // closed.
    if (days->isFinish) return false;
    const QuorGameObjSevenItem* today = days->getItemByDayIndex(days->curDayIndex);
    return today && today->status == 0;
}

bool nameNeverChosen()
{
    const QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // An empty name is turned away here because strtol would stop at its terminator with the value
    // 0 and so match a userid of 0.
    if (!own || own->nickname.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(own->nickname.c_str(), &end, 10);
    // The whole nickname must be the number: with userid 10025, "10025" passes, "10025a" stops at
    // the letter and "10026" differs.
    return *end == '\0' && value == own->userid;
}

bool badgeNeedsAttention()
{
    return nameNeverChosen() || PlayerLocalDataManager::getInstance()->hasNewHeadById(-1);
}

bool starUpAffordable()
{
    const QuorGameObjMyArticle* stones = GameArticleManager::getInstance()->getMyArticleById(kStarStone);
    const int owned = stones ? stones->itemcount : 0;
    // Leaving here also means that a cost of 0 can't light the dot for a player without stones.
    if (owned <= 0) return false;
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < roles->getMySpriteCount(); ++i) {
        const QuorGameObjMySprite* sprite = roles->getMySpriteByIndex(i);
        if (!sprite) continue;
        // The cost stands in the record for the next star; a sprite without that record, or whose
        // record lists no star stone, is passed over.
        const QuorGameObjUpstar* next =
            GameUpstarManager::getInstance()->getUpstarById(sprite->spriteid, sprite->star + 1);
        const QuorGameObjItem* cost = next ? next->getItemById(kStarStone) : nullptr;
        if (cost && owned >= cost->getCount()) return true;
    }
    return false;
}

bool taskTakeable()
{
    PlayerTaskManager* tasks = PlayerTaskManager::getInstance();
    for (int i = 0; i < tasks->getTaskItemCount(); ++i)
        if (const QuorGameObjTaskItem* task = tasks->getTaskItemByIndex(i))
            if (task->status == 1) return true;
    for (int i = 0; i < tasks->getTaskActiveItemCount(); ++i)
        if (const QuorGameObjTaskActiveItem* chest = tasks->getTaskActiveItemByIndex(i))
            if (chest->status == 1) return true;
    return false;
}

const Dot* dots(int* count)
{
    // Static storage keeps the table valid after the return. The count follows from the array's
    // size, so a new row needs no other change here.
    static const Dot kDots[] = {
        {BTN_MAIL, mailHasAttachments, {-7, -21}},    {BTN_FRIEND, friendsNeedAttention, {-7, -7}},
        {BTN_CHECK_IN, checkInOpen, {-7, -7}},        {BTN_SEVEN_DAY, sevenDayOpen, {-30, -33}},
        {kBadgeTag, badgeNeedsAttention, {-40, -21}}, {BTN_UPSTAR, starUpAffordable, {-17, -27}},
        {BTN_TASK, taskTakeable, {-17, -27}},
    };
    *count = static_cast<int>(sizeof(kDots) / sizeof(kDots[0]));
    return kDots;
}

}  // namespace LobbyRedDots
