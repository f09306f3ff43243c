// Seeds the sprite table, the owned sprites, the star-up rows and the star-up stones held, the way the
// servers' replies fill them.
#pragma once

#include "core/GameComm.h"
#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUpstarManager.h"
#include "engine/render/Label.h"
#include "msg_articles.pb.h"
#include "msg_spirite.pb.h"
#include "msg_upstarconf.pb.h"

#include <string>
#include <vector>

namespace upstarseed {

struct Sprite {
    int id;
    int type;  // spritetype bits
    int star;  // owned at this star; -1 not owned
};
struct Level {
    int sprite;
    int level;
    int span;
    int value;
    int valuetype;
    int stones;  // cost in star-up stones; -1 no stone in the costs
};

inline void sprites(const std::vector<Sprite>& rows)
{
    qv::rsp_spirit table;
    qv::rsp_my_spirite mine;
    mine.set_userid(10001);
    for (const Sprite& row : rows) {
        qv::obj_spirite* s = table.add_spirites();
        s->set_spiriteid(row.id);
        s->set_name("Sprite " + std::to_string(row.id));
        s->set_spritetype(row.type);
        s->set_isopen(1);
        s->set_wuxing(1);
        s->set_initblood(1000);
        s->set_initattack(80);
        if (row.star < 0) continue;
        qv::obj_myspirite* m = mine.add_spirites();
        m->set_spiriteid(row.id);
        m->set_star(row.star);
    }
    GameRoleManager::getInstance()->onRspSprite(table);
    GameRoleManager::getInstance()->onRspMySprite(mine);
}

inline void levels(const std::vector<Level>& rows)
{
    qv::rsp_upstar_conf conf;
    conf.set_userid(10001);
    for (const Level& row : rows) {
        qv::obj_upstar* u = conf.add_obj();
        u->set_spiritid(row.sprite);
        u->set_starlevel(row.level);
        u->set_span(row.span);
        u->set_value(row.value);
        u->set_valuetype(row.valuetype);
        if (row.stones < 0) continue;
        qv::obj_itemcnt* cost = u->add_items();
        cost->set_itemid(GameComm::ARTICLE_STAR_STONE);
        cost->set_itemcount(row.stones);
    }
    GameUpstarManager::getInstance()->onRspUpstarConf(conf);
}

inline void stones(int count)
{
    qv::rsp_my_articles held;
    held.set_userid(10001);
    qv::obj_my_article* a = held.add_articles();
    a->set_index(1);
    a->set_itemid(GameComm::ARTICLE_STAR_STONE);
    a->set_itemcount(count);
    GameArticleManager::getInstance()->onRspMyArticles(held);
}

// Seven levels for `sprite`, each raising attack (span 2) by 10 and costing `level` x 10 stones.
inline std::vector<Level> sevenLevels(int sprite)
{
    std::vector<Level> rows;
    for (int level = 1; level <= 7; ++level) rows.push_back({sprite, level, 2, 10, 0, level * 10});
    return rows;
}

// True when `node` or a descendant is a label showing `text`.
inline bool showsText(const engine::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<const engine::Label*>(node))
        if (label->getString() == text) return true;
    for (const engine::Node* child : node->getChildren())
        if (showsText(child, text)) return true;
    return false;
}

}  // namespace upstarseed
