// The preview scripts' table holds together: one script per fighter skill, effects of the fighter
// itself, steps in time order before the ending, and every slot a step or node names built first.
#include "fight/SkillDisplayScript.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// Skill ids follow two schemes: up to fighter 1008 the last digit leads, so 1008 gives 800101, and
// from 1009 on they count in hundreds, so 1009 gives 1100901 and 1011 gives 1101101.
int firstSkillOf(int fighter)
{
    return fighter <= 1008 ? (fighter - 1000) * 100000 + 101 : 1100001 + (fighter - 1000) * 100;
}

}  // namespace

// Checks the table from both sides: its rows hold no duplicate and carry matching ids and names,
// and the lookup finds a row for each fighter and skill.
TEST(SkillDisplayScripts, OneScriptPerSkillOfEveryFighterNamedAfterIt)
{
    std::set<std::pair<int, bool>> seen;
    for (const SkillDisplayScript& s : skillDisplayScripts()) {
        // The insertion reports false for a pair already seen, which catches a second script for
        // the same skill.
        EXPECT_TRUE(seen.insert({s.fighter, s.firstSkill}).second) << s.name;
        EXPECT_EQ(s.skill, firstSkillOf(s.fighter) + (s.firstSkill ? 0 : 1)) << s.name;
        EXPECT_EQ(s.name, "createSprite_" + std::to_string(s.fighter) + "_SkillId_" + std::to_string(s.skill));
    }
    // Twenty fighters with two skills. Together with the lookups below this leaves no room for a
    // row of another fighter.
    EXPECT_EQ(seen.size(), 40u);
    for (int fighter = 1001; fighter <= 1020; ++fighter) {
        for (bool first : {true, false}) {
            const SkillDisplayScript* s = findSkillDisplayScript(fighter, first);
            ASSERT_NE(s, nullptr) << fighter;
            EXPECT_EQ(s->fighter, fighter);
            EXPECT_EQ(s->firstSkill, first);
        }
    }
    EXPECT_EQ(findSkillDisplayScript(1021, true), nullptr);
    EXPECT_EQ(findSkillDisplayScript(1000, false), nullptr);
}

TEST(SkillDisplayScripts, EveryEffectIsTheFightersOwnOrTheSharedBuff)
{
    for (const SkillDisplayScript& s : skillDisplayScripts()) {
        // The closing underscore makes the number match as a whole, so role_10011_ would not pass
        // for 1001.
        const std::string own = "role_" + std::to_string(s.fighter) + "_";
        for (const SkillDisplayNode& n : s.nodes) {
            if (n.kind != SkillDisplayNode::Kind::Effect) continue;
            // A backward search limited to position 0 can match at the very start alone, so this
            // is a prefix test.
            EXPECT_TRUE(n.effect.rfind(own, 0) == 0 || n.effect == "xt_bd_buff") << s.name << ": " << n.effect;
        }
    }
}

TEST(SkillDisplayScripts, StepsAndNodesReferToNodesBuiltBeforeThem)
{
    for (const SkillDisplayScript& s : skillDisplayScripts()) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.nodes.empty());
        EXPECT_EQ(s.nodes[0].kind, SkillDisplayNode::Kind::Figure);
        EXPECT_EQ(s.nodes[0].fighter, s.fighter);
        const int count = static_cast<int>(s.nodes.size());
        for (int i = 0; i < count; ++i) {
            const SkillDisplayNode& n = s.nodes[static_cast<size_t>(i)];
            // Nodes are checked in index order, and a parent or anchor must have a smaller index.
            // A negative value passes too, as it refers to no node.
            EXPECT_LT(n.parent, i) << "node " << i;
            EXPECT_LT(n.at.anchor, i) << "node " << i;
        }
        float last = 0;
        for (const SkillDisplayStep& step : s.steps) {
            // Equal times are allowed, and so is a step exactly at the end.
            EXPECT_GE(step.at, last) << step.name;
            EXPECT_LE(step.at, s.end) << step.name;
            last = step.at;
            for (const SkillDisplayAction& a : step.actions) {
                // Unlike a parent or an anchor, the slot of an action must name a real node, so
                // negative values fail.
                EXPECT_GE(a.slot, 0) << step.name;
                EXPECT_LT(a.slot, count) << step.name;
                EXPECT_LT(a.point.anchor, count) << step.name;
                for (const SkillDisplayPoint& p : a.path) EXPECT_LT(p.anchor, count) << step.name;
            }
        }
        EXPECT_GT(s.end, 0);
        // A repeat from loopFrom must have some length left to play; the first script of 1003 goes
        // back to 1 s of its 5 s.
        EXPECT_LT(s.loopFrom, s.end);
    }
}

TEST(SkillDisplayScripts, TargetFiguresAreFighter1001AndTheirSheetComesSecond)
{
    for (const SkillDisplayScript& s : skillDisplayScripts()) {
        bool hasTarget = false;
        for (const SkillDisplayNode& n : s.nodes) hasTarget = hasTarget || n.target;
        // For 1001 the target and the fighter share one sheet, so the expected pair of two sheets
        // does not apply.
        if (!hasTarget || s.fighter == 1001) continue;
        EXPECT_EQ(s.sheetFighters(), (std::vector<int>{s.fighter, 1001})) << s.name;
    }
    EXPECT_EQ(findSkillDisplayScript(1020, false)->sheetFighters(), std::vector<int>{1020}) << "its twin is itself";
}
