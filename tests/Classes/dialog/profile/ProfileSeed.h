// The profile world of the profile screens' tests: the own profile, heads in the head table and owned,
// and rename cards held.
#pragma once

#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameHeadManager.h"
#include "data/GameUser.h"
#include "msg_articles.pb.h"
#include "msg_head.pb.h"
#include "obj_user.pb.h"

#include <string>
#include <vector>

namespace profileseed {

inline void profile(const std::string& nickname, int icon = 1001)
{
    qv::obj_user user;
    user.set_userid(10001);
    user.set_nickname(nickname);
    user.set_icon(icon);
    user.set_normalcnt(40);
    user.set_teamcnt(30);
    user.set_spritecnt(5);
    user.set_normalwin(20);
    user.set_teamwin(10);
    GameManager::getInstance()->getGameUser()->setGameUserdata(user);
}

// Heads 1001.. of the head table ("head<id>.png"), `owned` of them owned.
inline void heads(int count, const std::vector<int>& owned)
{
    qv::rsp_head table;
    table.set_userid(10001);
    for (int i = 0; i < count; ++i) {
        qv::obj_head* head = table.add_heads();
        head->set_headid(1001 + i);
        head->set_file("head" + std::to_string(1001 + i) + ".png");
    }
    GameHeadManager::getInstance()->onRspHead(table);
    qv::rsp_myhead mine;
    mine.set_userid(10001);
    for (int id : owned) mine.add_heads()->set_headid(id);
    GameHeadManager::getInstance()->onRspMyHead(mine);
}

inline void renameCards(int count)
{
    qv::rsp_my_articles held;
    held.set_userid(10001);
    qv::obj_my_article* card = held.add_articles();
    card->set_index(1);
    card->set_itemid(840002);
    card->set_itemcount(count);
    GameArticleManager::getInstance()->onRspMyArticles(held);
}

}  // namespace profileseed
