// Recording and replaying input on a real view: a tap recorded on a tagged button waits for that
// button on replay and presses it again; drags, the back key and typed text come back as given; a
// wait that never holds keeps the rest of the script from acting.
#include "desktop/InputPlayer.h"
#include "desktop/InputRecorder.h"

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TextInput.h"
#include "support/ScreenCheck.h"
#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Code = engine::EventTouch::EventCode;
// These numbers are repeated as text in the scripts below, as "wait tag 777" and "wait scene
// 4242", so they have to change together.
constexpr int kButtonTag = 777;
constexpr int kSceneTag = 4242;

// Builds one scene with a tagged button, an edit box and a back key listener, and counts what
// reaches them. Recorder and player are then judged by these effects.
class InputReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A director left from another test would bring its own scene and listeners, so it is
        // dropped before the view is attached.
        engine::Director::destroyInstance();
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        view = screen.view();
        engine::Scene* scene = engine::Scene::create();
        scene->setTag(kSceneTag);
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        // A 100 x 50 button centred at (200, 300): frame pixels (200, 450).
        engine::MenuItem* button = engine::MenuItem::create([this](engine::Ref*) { ++presses; });
        button->setContentSize(engine::Size(100, 50));
        button->setPosition(200, 300);
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(button, 0, kButtonTag);
        layer->addChild(menu);
        box = engine::EditBox::create(engine::Size(300, 60), nullptr);
        // Its centre lies at frame pixel (700, 450), as frame y runs down from the top of a 750
        // high view: 750 - 300 = 450.
        box->setPosition(700, 300);
        layer->addChild(box);
        auto* keys = engine::EventListenerKeyboard::create();
        // Counts releases only, so a press and release pair makes one back.
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
            if (code == engine::KeyCode::Back) ++backs;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0);
    }
    void TearDown() override
    {
        // The text input outlives the scene and may still have the box as its focus, so it lets go
        // before the director destroys the scene.
        engine::TextInput::getInstance()->detach(box);
        engine::Director::destroyInstance();
    }

    // Runs frames the way the desktop loop does: the script first, then the frame.
    void play(InputPlayer& player, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            player.advance(view);
            engine::Director::getInstance()->step(1.0f / 60);
        }
    }
    // Here the frame comes first and the recorder is told afterwards. Input injected between two
    // calls therefore falls between counted frames.
    void frames(InputRecorder& recorder, int count)
    {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance()->step(1.0f / 60);
            recorder.frameDone();
        }
    }
    // A script that does not parse marks the test as failed but does not stop it; the caller still
    // gets whatever steps were read.
    static std::vector<InputStep> parse(const std::string& text)
    {
        std::vector<InputStep> steps;
        std::string error;
        EXPECT_TRUE(parseInputScript(text, &steps, &error)) << error;
        return steps;
    }

    testsupport::ScreenCheck screen;
    testsupport::TempDir dir;
    // The view belongs to the screen and the box to the scene; both are plain pointers that own
    // nothing.
    engine::GLView* view = nullptr;
    engine::EditBox* box = nullptr;
    int presses = 0;
    int backs = 0;
};

TEST_F(InputReplayTest, ReplayPressesByTagAndByPointAndHoldsAtAWaitThatNeverComes)
{
    // The first tap finds the button by its tag, the second by the frame pixel of its centre. The
    // running scene has tag 4242, so the wait for scene 99 cannot end and the last tap must stay
    // unused.
    InputPlayer player(parse("wait tag 777\ntap tag 777\nwait frames 3\ntap 200 450\nkey back\n"
                             "wait scene 99\ntap 200 450\n"));
    play(player, 3);
    EXPECT_EQ(presses, 1) << "a tap presses on one frame and releases on the next";
    play(player, 10);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(backs, 1);
    play(player, 30);
    EXPECT_EQ(presses, 2) << "the step after a wait for another scene never acts";
    EXPECT_FALSE(player.finished());
}

TEST_F(InputReplayTest, ARecordingReplaysToTheSameEffects)
{
    const std::string path = dir.file("input.txt");
    {
        // The recorder lives only inside this block: it is gone before the file is read, and the
        // replay below is not recorded again.
        InputRecorder recorder(path);
        ASSERT_TRUE(recorder.isOpen());
        frames(recorder, 12);
        view->injectTouch(Code::Began, 0, 201, 451);
        frames(recorder, 2);
        // Released one pixel away from the press, this still counts as a tap and is written with
        // the press point, 201 451.
        view->injectTouch(Code::Ended, 0, 202, 452);
        frames(recorder, 5);
        view->injectTouch(Code::Began, 0, 100, 700);
        // The recorded drag keeps the start, the end and the 6 frames between, giving "drag 100
        // 700 400 700 6"; this middle point is not part of the line.
        view->injectTouch(Code::Moved, 0, 300, 700);
        frames(recorder, 6);
        view->injectTouch(Code::Ended, 0, 400, 700);
        view->injectKey(engine::KeyCode::Back, true);
        view->injectKey(engine::KeyCode::Back, false);
        view->injectTouch(Code::Began, 0, 700, 450);  // on the edit box: it takes the focus
        view->injectTouch(Code::Ended, 0, 700, 450);
        // Typing goes to the box that the tap has just focused. Deleting one character turns
        // "guest10001" into "guest1000", while the recording keeps both steps.
        engine::TextInput::getInstance()->insertText("guest10001");
        engine::TextInput::getInstance()->deleteBackward();
    }
    ASSERT_EQ(presses, 1);
    ASSERT_EQ(box->getText(), "guest1000");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string recorded = text.str();
    // The tap landed on a tagged button, so the recorder puts waits for the scene and the tag
    // ahead of it, then the 12 frames that had passed.
    EXPECT_NE(recorded.find("wait scene 4242\nwait tag 777\nwait frames 12\ntap 201 451\n"), std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("drag 100 700 400 700 6\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("key back\ntap 700 450\ntext guest10001\ndelete\n"), std::string::npos) << recorded;

    // Clears every effect of the recording pass, so that the checks below can be met only by the
    // replay. The focus is dropped too: the replayed tap has to win it back before the text can
    // arrive.
    presses = 0;
    backs = 0;
    box->setText("");
    engine::TextInput::getInstance()->detach(box);
    std::vector<InputStep> steps;
    std::string error;
    ASSERT_TRUE(loadInputScript(path, &steps, &error)) << error;
    InputPlayer player(steps);
    // The recording spanned 25 frames; 60 leave room for the waits and for taps that take more
    // than one frame.
    play(player, 60);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(box->getText(), "guest1000");
}

}  // namespace
