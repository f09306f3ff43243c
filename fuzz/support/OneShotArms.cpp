// The requests that arm the client's one-shot reply handlers.
#include "fuzz/support/OneShotArms.h"

#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameCommMgr.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerLoginPrizeManager.h"
#include "data/QuorGameObjChargeItem.h"
#include "dialog/DialogUpdate.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include <cstring>

namespace fuzzworld {

namespace {

struct Arm {
    const char* type;
    void (*request)();
};

GameUser* user()
{
    return GameManager::getInstance()->getGameUser();
}

const Arm kArms[] = {
    {"qv.rsp_login", [] { user()->login(nullptr, "guest10001", "p4ss-10001", 0, 0); }},
    {"qv.rsp_register", [] { user()->regNewUser(nullptr); }},
    {"qv.rsp_active_skill", [] { GameSkillManager::getInstance()->onReqActiveSkill(); }},
    {"qv.rsp_gift_skill", [] { GameSkillManager::getInstance()->onReqGiftSkill(); }},
    {"qv.rsp_moveskill_info", [] { GameSkillManager::getInstance()->onReqMoveSkillInfo(); }},
    {"qv.rsp_passive_skill", [] { GameSkillManager::getInstance()->onReqPassiveSkill(); }},
    {"qv.rsp_skill_effect", [] { GameSkillManager::getInstance()->onReqSkillEffect(); }},
    {"qv.rsp_articles", [] { GameArticleManager::getInstance()->onReqArticles(); }},
    {"qv.rsp_grade", [] { GameGradingManager::getInstance()->onReqGrading(); }},
    {"qv.rsp_head", [] { GameHeadManager::getInstance()->onReqHead(); }},
    {"qv.rsp_npc", [] { GameNpcManager::getInstance()->onReqNpc(); }},
    {"qv.rsp_spirit", [] { GameRoleManager::getInstance()->onReqSprite(); }},
    {"qv.rsp_upstar_conf", [] { GameUpstarManager::getInstance()->onReqUpstarConf(); }},
    {"qv.rsp_login_prize", [] { PlayerLoginPrizeManager::getInstance()->onReqLoginPrize(); }},
    {"qv.rsp_my_friend", [] { PlayerFriendManager::getInstance()->onReqMyFriend(); }},
    {"qv.rsp_chat_content", [] { PlayerChatManager::getInstance()->onReqChatContent(); }},
    {"qv.rsp_commtip", [] { GameCommMgr::getInstance(); }},
    // The update dialog asks for its reply when the login scene opens it; a world without a login
    // scene opens one over whatever runs (its downloads fail through the target's proxy).
    {"qv.rsp_update",
     [] {
         if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
             scene->addChild(DialogUpdate::create(nullptr), 100);
     }},
    // The team sprite choice waits for the battle while the others pick.
    {"qv.rsp_wait_goto_battle", [] { LobbyScreenTable::addDialog(SceneDialogSelectRoleTeam::create()); }},
    {"qv.rsp_charge_order",
     [] {
         // An order for the first offer of the list, or for an offer of its own when the list is empty.
         static QuorGameObjChargeItem offer;
         PlayerChargeManager::getInstance()->onReqOrder(&offer, nullptr);
     }},
};

}  // namespace

bool armOneShot(const std::string& typeName)
{
    for (const Arm& arm : kArms) {
        if (typeName != arm.type) continue;
        if (!GameManager::getInstance()->getMsgHandler(arm.type)) arm.request();
        return true;
    }
    return false;
}

}  // namespace fuzzworld
