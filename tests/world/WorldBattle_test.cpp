// The long battle the qvpeer program plays for a person (data/battle_world.txt composed by
// composeWorldBattle): it lasts the length asked for, its opponents keep moving and casting until
// then, and the result closes it.
#include <gtest/gtest.h>

#include "tests/peer/PeerBattle.h"
#include "tests/peer/PeerWorldBattle.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string worldScript()
{
    // A file that cannot be opened is not reported here; the result is then an empty string.
    std::ifstream in(std::string(QVPEER_DATA_DIR) + "/battle_world.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The user id a step's text names in `field` ("moveuser: 20002"), or 0.
int userIn(const std::string& text, const std::string& field)
{
    // The + 2 skips the colon and space, and atoi stops at the first non-digit, so "moveuser:
    // 20002 direction: 0" gives 20002. The first match counts, even inside a longer field name.
    const size_t at = text.find(field + ": ");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + field.size() + 2);
}

TEST(WorldBattle, LastsTheAskedLengthWithOpponentsMovingAndCastingToTheEndThenTheResult)
{
    for (int seconds : {90, 30, 300}) {
        SCOPED_TRACE(seconds);
        std::string script, error;
        ASSERT_TRUE(qvpeer::composeWorldBattle(worldScript(), seconds, &script, &error)) << error;
        std::vector<qvpeer::PeerBattleStep> steps;
        // ASSERT rather than EXPECT, since the checks below call back() on the steps, which must
        // not be empty.
        ASSERT_TRUE(qvpeer::parseBattleScript(script, &steps, &error)) << error;
        ASSERT_FALSE(steps.empty());

        EXPECT_EQ(steps.back().typeName, "qv.rsp_fight_result");
        // The result may come up to two seconds late but never early: for 90 seconds it must lie
        // between 90000 and 92000 ms.
        EXPECT_GE(steps.back().atMs, seconds * 1000) << "no result before the battle's end";
        EXPECT_LE(steps.back().atMs, seconds * 1000 + 2000);
        int results = 0;
        // Per opponent, the last time it moved and cast.
        std::map<int, int> lastMove, lastCast;
        std::set<std::string> effectIndexes;
        // One pass gathers everything. Times are simply overwritten, so the last step in the list
        // wins for each opponent, whatever its time.
        for (const qvpeer::PeerBattleStep& step : steps) {
            if (step.typeName == "qv.rsp_fight_result") ++results;
            if (step.typeName == "qv.rsp_notify_move") lastMove[userIn(step.text, "moveuser")] = step.atMs;
            if (step.typeName == "qv.rsp_notify_skill") lastCast[userIn(step.text, "skilluserid")] = step.atMs;
            if (step.typeName == "qv.rsp_notify_trigger_effect" && step.text.find("action: 0") != std::string::npos) {
                // The key is the text from "index: " up to the next space, newline or brace, so
                // "index: 7 action: 0" is kept as "index: 7". The search starts at + 7, past the
                // label, because the label itself holds a space. insert() reports false in its
                // second member when the key is already there, which fails the check.
                const size_t at = step.text.find("index: ");
                ASSERT_NE(at, std::string::npos);
                EXPECT_TRUE(
                    effectIndexes.insert(step.text.substr(at, step.text.find_first_of(" \n}", at + 7) - at)).second)
                    << "each cast's effect has an index of its own: " << step.text;
            }
            EXPECT_EQ(step.text.find("${round}"), std::string::npos) << "rounds are numbered";
        }
        EXPECT_EQ(results, 1);
        // An opponent that never moved or cast gets 0 from the map's operator[], and that fails
        // too: even the shortest battle, 30 seconds, asks for a time above 18000 ms.
        for (int opponent : {20002, 30004, 30005, 30006}) {
            EXPECT_GT(lastMove[opponent], seconds * 1000 - 12000) << opponent << " still moves near the end";
            EXPECT_GT(lastCast[opponent], seconds * 1000 - 12000) << opponent << " still casts near the end";
        }
    }
}

TEST(WorldBattle, MalformedWorldScriptsAreRefusedWithTheirReason)
{
    // Each reason is a fragment looked for inside the error message, so the rest of the wording
    // may change. The step at 1000 in a round of 1000 shows that a step's time must be below the
    // period, not equal to it.
    const struct {
        const char* world;
        const char* reason;
    } cases[] = {
        {"@ 0 qv.rsp_fight_result\n", "needs its"},
        {"@@ round 1000\n@ 0 qv.rsp_notify_move\nmoveuser: 1 direction: 0\n", "needs its"},
        {"@@ round 0\n@@ end\n", "expected"},
        {"@@ end\n", "expected"},
        {"@@ round 1000\n@ 1000 qv.rsp_notify_move\nmoveuser: 1 direction: 0\n@@ end\n", "before its period"},
        {"@ 99000 qv.rsp_fight_rank\n@@ round 1000\n@@ end\n", "runs past"},
        {"@ x qv.rsp_fight_rank\n@@ round 1000\n@@ end\n", "expected \"@ <ms> qv.<type>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        std::string script, error;
        // The length matters to the "runs past" case: its step at 99000 ms lies beyond a battle of
        // 90 seconds.
        EXPECT_FALSE(qvpeer::composeWorldBattle(c.world, 90, &script, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
