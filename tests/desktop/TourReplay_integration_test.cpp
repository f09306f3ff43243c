// The tour of scripts/replays/tour.txt, played headless as a person's input against the loopback peer's
// default world over the sample resources: from the announcement board through every lobby screen to
// a battle's result and back. Each screen must open, the replay must reach its end, and no label may
// show a placeholder text ("text 123") nor any picture be missing on the way.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogSetting.h"
#include "desktop/InputPlayer.h"
#include "desktop/InputScript.h"
#include "dialog/charge/DialogFirstCharge.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "dialog/help/SceneDialogHelp.h"
#include "dialog/mail/SceneDialogMail.h"
#include "dialog/match/DialogModelChose.h"
#include "dialog/profile/SceneDialogRole.h"
#include "dialog/rank/SceneDialogRank.h"
#include "dialog/reward/DialogCDKey.h"
#include "dialog/reward/DialogCheckIn.h"
#include "dialog/reward/DialogSevenDay.h"
#include "dialog/shop/SceneDialogShop.h"
#include "dialog/task/DialogTask.h"
#include "dialog/team/SceneDialogTeam.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Label.h"
#include "fight/DialogFightResult.h"
#include "fight/SceneFight.h"
#include "support/LogCapture.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The screens the tour opens, each known by its class.
struct Screen {
    const char* name;
    std::function<bool(engine::Node*)> is;
};
template <class T> Screen screen(const char* name)
{
    return {name, [](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; }};
}
const std::vector<Screen>& tourScreens()
{
    static const std::vector<Screen> screens = {
        screen<SceneDialogRole>("profile"),
        screen<SceneDialogRank>("rankings"),
        screen<SceneDialogShop>("shop"),
        screen<SceneDialogUpStar>("star upgrades"),
        screen<SceneDialogFriend>("friends"),
        screen<SceneDialogMail>("mail"),
        screen<SceneDialogCharge>("top-up list"),
        screen<DialogSetting>("settings"),
        screen<DialogCDKey>("gift code"),
        screen<DialogFirstCharge>("first top-up"),
        screen<SceneDialogHelp>("help"),
        screen<DialogCheckIn>("check-in"),
        screen<DialogWorldMsg>("world chat"),
        screen<DialogSevenDay>("seven-day rewards"),
        screen<DialogTask>("tasks"),
        screen<DialogModelChose>("mode picker"),
        screen<SceneDialogTeam>("team room"),
        screen<SceneFight>("battle"),
        screen<DialogFightResult>("battle result"),
    };
    return screens;
}

// Log lines of a picture that was asked for and is not there.
const char* const kMissingPicture[] = {"no sprite frame named", "TextureCache: cannot load",
                                       "SpriteFrameCache: cannot find"};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TourReplayTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        ASSERT_TRUE(useSampleResources());
        view = useOffscreenView("tour");
    }

    // Notes the screens on the running scene and the placeholder texts its labels show.
    void look(engine::Node* node)
    {
        for (const Screen& s : tourScreens())
            if (s.is(node)) opened.insert(s.name);
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            if (node->isVisible() && std::regex_search(label->getString(), placeholder))
                placeholders.insert(label->getString());
        }
        for (engine::Node* child : node->getChildren()) look(child);
    }

    engine::GLViewOffscreen* view = nullptr;
    std::set<std::string> opened;
    std::set<std::string> placeholders;
    const std::regex placeholder{"text \\d+"};
};

TEST_F(TourReplayTest, VisitsEveryLobbyScreenAndPlaysABattleToItsResultWithEveryTextAndPicture)
{
    if (!view) GTEST_SKIP() << "no offscreen GL context";
    std::vector<InputStep> steps;
    std::string error;
    ASSERT_TRUE(loadInputScript(std::string(QV_SOURCE_DIR) + "/scripts/replays/tour.txt", &steps, &error)) << error;
    testsupport::LogCapture log;
    // The peer's own login answer, announcement board included: the tour presses its button.
    ASSERT_TRUE(launch(readFile(std::string(QVPEER_DATA_DIR) + "/rsp_login.txt")));

    InputPlayer player(steps);
    int frame = 0;
    size_t shotStep = steps.size();
    const bool finished = runUntil(
        [&] {
            if (++frame % 4 == 0)
                if (engine::Scene* scene = director()->getRunningScene()) look(scene);
            // The gallery shows what each press of the tour lands on.
            const size_t next = player.nextStep();
            if (next != shotStep && next < steps.size() && steps[next].kind != InputStep::Kind::WaitFrames &&
                steps[next].kind != InputStep::Kind::WaitScene && steps[next].kind != InputStep::Kind::WaitTag) {
                shotStep = next;
                view->saveFrameToPNG(testsupport::galleryDir() + "/tour-step-" + std::to_string(next + 1) + ".png");
            }
            player.advance(view);
            return player.finished();
        },
        400);
    for (const std::string& line : log.lines())
        if (line.rfind("replay:", 0) == 0) std::printf("%s\n", line.c_str());
    EXPECT_TRUE(finished) << "the tour stopped at step " << player.nextStep() + 1 << ": "
                          << steps[std::min(player.nextStep(), steps.size() - 1)].format();
    for (const Screen& s : tourScreens()) EXPECT_TRUE(opened.count(s.name)) << s.name << " never opened";
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE) << "back in the lobby";
    EXPECT_EQ(placeholders, std::set<std::string>{}) << "texts missing from the sample table";
    std::map<std::string, int> missing;
    for (const std::string& line : log.lines())
        for (const char* what : kMissingPicture)
            if (line.find(what) != std::string::npos) ++missing[line];
    EXPECT_EQ(missing, (std::map<std::string, int>{})) << "pictures missing from the sample resources";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
