// Hall entry's frames against the loopback peer: the lobby's sheets are decoded in the background
// while the loads run, so the frame that builds the lobby finds them in. The longest frame of hall
// entry (from the loading widget's first frame to the lobby's 30th) and the frame that built the lobby
// (main-thread CPU time) are recorded as the test's properties.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "core/GameSpriteFrameMgr.h"
#include "scene/SceneLogin.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

TEST_F(LobbyRoadTest, TheLobbysSheetsAreReadyBeforeTheLobbyIsBuilt)
{
    ASSERT_TRUE(useSampleResources());
    useOffscreenView("hall-entry-frames");
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    double longest = 0, switchFrame = 0;
    int longestAt = -1, frame = 0, loadingFrom = -1;
    // Steps as runUntil does, timing each frame, until the lobby is up and has run for 30 frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int lobbyFrames = 0;
    while (lobbyFrames < 30 && std::chrono::steady_clock::now() < end) {
        const double start = threadMilliseconds();
        director()->step(1.0f / 60);
        const double spent = threadMilliseconds() - start;
        engine::Node* root = SceneUtil::runningRootLayer();
        if (loadingFrom < 0 && root && root->getChildByName(SceneLogin::LOADING_NAME)) loadingFrom = frame;
        if (loadingFrom >= 0 && spent > longest) {
            longest = spent;
            longestAt = frame - loadingFrom;
        }
        ++frame;
        if (sceneTag() == SceneMain::TAG_SCENE && lobbyFrames++ == 0) {
            switchFrame = spent;
            // Only the background path marks a sheet finished; one the lobby loaded at once is not.
            for (const char* sheet : {"res/main_res.plist", "res/icon_res.plist", "res/role_res.plist"})
                EXPECT_TRUE(GameSpriteFrameMgr::getInstance()->isAddFinish(sheet))
                    << sheet << " was loaded in the lobby's own frame";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(lobbyFrames, 30) << "lobby not reached";
    ASSERT_GE(loadingFrom, 0) << "no loading widget seen";
    RecordProperty("longest_frame_ms", std::to_string(longest));
    RecordProperty("lobby_switch_frame_ms", std::to_string(switchFrame));
    std::printf("hall entry: %d frames, the longest %.2f ms (frame %d), the one that built the lobby %.2f ms "
                "(main-thread CPU)\n",
                frame - loadingFrom, longest, longestAt, switchFrame);
}
