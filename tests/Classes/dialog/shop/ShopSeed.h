// Seeds the shop's managers the way the servers' replies fill them: sprite and prop articles, the
// sprites with their skills, the shop list, the top-up offers and the top-up state.
#pragma once

#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerChargeManager.h"
#include "msg_articles.pb.h"
#include "msg_charge.pb.h"
#include "msg_shop.pb.h"
#include "msg_skill.pb.h"
#include "msg_spirite.pb.h"
#include "obj_articles.pb.h"

#include <string>
#include <vector>

namespace shopseed {

// Sprites 1002 (type 2), 1004 (the first top-up gift, type 1) and 1005 (type 32) have the articles
// 820002, 820004 and 820005; the props 840101 and 840102 have pictures, 840103 has none.
constexpr int kSpriteArticle = 820002, kGiftArticle = 820004, kOtherSprite = 820005;
constexpr int kProp = 840101, kSecondProp = 840102, kBlankProp = 840103;

// One shop row in plain ints, copied field by field by shop(). Rows are brace-initialised by
// position and the fields all have the same type, so reordering them here would still compile and
// silently shift the values in fullShop().
struct Item {
    int index;
    int type;
    int article;
    int unit;
    int diamonds;
    int gold;
    int sale;
};

// An article is tied to its sprite through a nested message serialised into its extra data:
// 820002, for instance, carries the bytes of a message whose spriteid is 1002.
inline std::string spriteExtra(int spriteId)
{
    qv::obj_articles_spirite extra;
    extra.set_spiriteid(spriteId);
    return extra.SerializeAsString();
}

inline void articles()
{
    // The sprite ids in these rows must stay the ones that sprites() defines, and the article ids
    // the ones that fullShop() sells.
    qv::rsp_articles reply;
    reply.set_userid(10001);
    struct Row {
        int id;
        const char* name;
        const char* icon;
        int sprite;
    };
    for (const Row& row : {Row{kSpriteArticle, "Frost", "", 1002}, Row{kGiftArticle, "Stone", "", 1004},
                           Row{kOtherSprite, "Shade", "", 1005}, Row{kProp, "Speed potion", "prop_speed", 0},
                           Row{kSecondProp, "Shield", "prop_shield", 0}, Row{kBlankProp, "Mystery", "none", 0},
                           Row{800002, "Diamonds", "icon_diamond", 0}}) {
        qv::obj_articles* a = reply.add_articles();
        a->set_articlesid(row.id);
        a->set_name(row.name);
        a->set_icon(row.icon);
        // Zero marks a row that is not a sprite. Its extra data stays unset, so props and the
        // diamonds article point to no sprite.
        if (row.sprite) a->set_extdata(spriteExtra(row.sprite));
    }
    GameArticleManager::getInstance()->onRspArticles(reply);
}

// `owned`: the sprites the player has, each at `star`.
inline void sprites(const std::vector<int>& owned = {}, int star = 1)
{
    // Three replies are delivered in turn: the table of existing sprites, the ones the player
    // owns, and the skills. With `owned` empty the second reply is still sent, only without
    // entries.
    qv::rsp_spirit table;
    struct Row {
        int id;
        const char* name;
        int type;
        int wuxing;
    };
    for (const Row& row : {Row{1002, "Frost", 2, 1}, Row{1004, "Stone", 1, 2}, Row{1005, "Shade", 32, 0}}) {
        qv::obj_spirite* s = table.add_spirites();
        s->set_spiriteid(row.id);
        s->set_name(row.name);
        s->set_desc("Fast on its feet and hard to see in the bushes.");
        s->set_spritetype(row.type);
        s->set_wuxing(row.wuxing);
        s->set_isopen(1);
        s->set_initblood(1000);
        s->set_initattack(80);
        // Each sprite names the same two skills, which the third reply below defines, so these ids
        // and the loop over 301 and 302 must change together.
        s->set_activeskill1(301);
        s->set_activeskill2(302);
    }
    GameRoleManager::getInstance()->onRspSprite(table);
    qv::rsp_my_spirite mine;
    mine.set_userid(10001);
    for (int id : owned) {
        qv::obj_myspirite* m = mine.add_spirites();
        m->set_spiriteid(id);
        m->set_star(star);
    }
    GameRoleManager::getInstance()->onRspMySprite(mine);
    qv::rsp_active_skill skills;
    skills.set_userid(10001);
    for (int id : {301, 302}) {
        qv::obj_active_skill* skill = skills.add_skills();
        skill->set_skillid(id);
        skill->set_skillname(id == 301 ? "Ice shot" : "Blink");
        skill->set_skilldesc("Slows what it hits.");
    }
    GameSkillManager::getInstance()->onRspActiveSkill(skills);
}

inline void shop(const std::vector<Item>& items)
{
    // Entries keep the order of `items`, and an empty vector delivers a list with no entries. Only
    // the list is seeded here: the articles it refers to come from articles().
    qv::rsp_shop list;
    list.set_userid(10001);
    for (const Item& item : items) {
        qv::obj_shopitem* entry = list.add_items();
        entry->set_index(item.index);
        entry->set_type(item.type);
        entry->set_aritclesid(item.article);
        entry->set_unit(item.unit);
        entry->set_diamondprice(item.diamonds);
        entry->set_goldprice(item.gold);
        entry->set_sale(item.sale);
    }
    GameShopManager::getInstance()->onRspShop(list);
}

// Two offers, two sprites and seven props of every kind of price.
inline std::vector<Item> fullShop()
{
    // Type 0 marks the offers, 1 the sprites and 3 the props added below. In these five rows unit
    // 0 goes with a diamond price alone, unit 1 with a gold price alone and unit 2 with both.
    std::vector<Item> items = {{1, 0, kSpriteArticle, 2, 300, 9000, 8000},
                               {2, 0, kProp, 0, 50, 0, 10000},
                               {10, 1, kSpriteArticle, 2, 300, 9000, 8000},
                               {11, 1, kGiftArticle, 0, 100, 0, 10000},
                               {12, 1, kOtherSprite, 1, 0, 5000, 10000}};
    // Indexes run from 30 to 36, clear of those above. Even steps take the second prop and odd
    // ones the first, while the unit cycles through 0, 1 and 2. Step 4, for example, gives index
    // 34, the second prop, unit 1, 50 diamonds, 500 gold and sale 10000; only step 0 has sale
    // 7500.
    for (int i = 0; i < 7; ++i)
        items.push_back({30 + i, 3, i % 2 ? kProp : kSecondProp, i % 3, 10 * (i + 1), 100 * (i + 1), i ? 10000 : 7500});
    return items;
}

struct Offer {
    int id;
    int listtype;
    int money;
    int diamonds;
    int bonus;
    const char* img;
};

// Sends the rows as one reply in the given order. The SDK index and the fee name are the same for
// each row.
inline void offers(const std::vector<Offer>& rows)
{
    qv::rsp_charge_list list;
    list.set_userid(10001);
    for (const Offer& row : rows) {
        qv::obj_charge_item* item = list.add_items();
        item->set_chargeid(row.id);
        item->set_listtype(row.listtype);
        item->set_money(row.money);
        item->set_userdiamond(row.diamonds);
        item->set_givediamond(row.bonus);
        item->set_img(row.img);
        item->set_sdkindex(1);
        // The pay code is derived from the charge id, so offer 902 gets "code-902" and codes are
        // distinct as long as the ids are.
        item->set_sdkpaycode("code-" + std::to_string(row.id));
        item->set_feename("Diamonds");
    }
    PlayerChargeManager::getInstance()->onRspChargeList(list);
}

// The special offer (type 2) and four ordinary ones (type 1).
inline std::vector<Offer> fiveOffers()
{
    // Offers 900 and 901 have the same money, diamonds and picture; they differ in list type and
    // in the bonus of 30, which 900 alone carries.
    return {{900, 2, 600, 60, 30, "charge_60"},
            {901, 1, 600, 60, 0, "charge_60"},
            {902, 1, 3000, 300, 0, "charge_300"},
            {903, 1, 9800, 980, 0, "charge_980"},
            {904, 1, 650, 65, 0, "charge_60"}};
}

// `used` goes into the dayfirst field unchanged, while isfirst is fixed at 1.
inline void dayFirst(int used)
{
    qv::rsp_mycharge state;
    state.set_userid(10001);
    state.set_dayfirst(used);
    state.set_isfirst(1);
    PlayerChargeManager::getInstance()->onRspMyCharge(state);
}

}  // namespace shopseed
