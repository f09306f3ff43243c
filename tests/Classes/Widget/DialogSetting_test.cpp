// The settings dialog: toggles and quality options write "setconf.dat" at once, music pauses and
// resumes, the marker follows the quality, and the dialog swallows every touch.
#include "Widget/DialogSetting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "WidgetTestFixture.h"
#include "core/GameAudioManager.h"
#include "core/GameSetConf.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Plist.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"
#include "support/TempDir.h"

namespace {

// Each test works in its own temporary directory, which is both the writable path and the search
// path. The dialog's "setconf.dat" therefore lands there, and onDisk() reads the same file back.
// The shared managers are dropped before and after a test, so no setting or playing track carries
// over.
class DialogSettingTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The singletons go before the paths change, so that the next getInstance() starts with
        // this test's directory and not with values from an earlier test.
        GameAudioManager::removeSelf();
        GameSetConf::removeSelf();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir.path() + "/");
        files->setSearchPaths({dir.path()});
        ASSERT_TRUE(files->createDirectory(dir.file("soundandroid")));
        // The content is plain text, not audio. The music test only asks the silent backend for
        // its pause state, so the file just has to be there under the search path.
        std::ofstream(dir.file("soundandroid/music_fight.mp3")) << "music";
        // The fixture keeps its own reference, because the tests query the backend after the
        // engine has been given it.
        backend = std::make_shared<engine::SilentAudioBackend>();
        engine::AudioEngine::getInstance()->setBackend(backend);
        layer = runSceneWithMainLayer();
    }
    void TearDown() override
    {
        GameAudioManager::removeSelf();
        GameSetConf::removeSelf();
        engine::AudioEngine::destroyInstance();
        WidgetTest::TearDown();
    }

    // The layer holds the dialog after this. The dialog takes its toggle positions and marker from
    // the stored settings, so a test must store its values before calling this.
    DialogSetting* open()
    {
        DialogSetting* dialog = DialogSetting::create();
        layer->addChild(dialog, 100);
        return dialog;
    }

    // Walks from the dialog to its panel, then its menu, then the control. No step is checked for
    // null, so the tag must belong to an existing control of that menu.
    static engine::Node* control(DialogSetting* dialog, int tag)
    {
        return dialog->getChildByTag(DialogSetting::TAG_PANEL)
            ->getChildByTag(DialogSetting::TAG_MENU)
            ->getChildByTag(tag);
    }

    // Activates a control the way a tap does (a toggle flips first, then calls back).
    static void click(DialogSetting* dialog, int tag)
    {
        static_cast<engine::MenuItem*>(control(dialog, tag))->activate();
    }

    // Valid for the two toggles alone, since the cast is unchecked. Index 0 is the off picture and
    // 1 the on picture.
    static size_t index(DialogSetting* dialog, int tag)
    {
        return static_cast<engine::MenuItemToggle*>(control(dialog, tag))->getSelectedIndex();
    }

    // Parses the file again on each call, so a passing check proves that the value was written and
    // not just changed in memory. Values come back as text, hence the comparisons with "0" and
    // "1".
    std::string onDisk(const char* key) const
    {
        return engine::Plist::readDictionary(dir.file("setconf.dat"))[key].asString();
    }

    testsupport::TempDir dir;
    std::shared_ptr<engine::SilentAudioBackend> backend;
    engine::Layer* layer = nullptr;
};

}  // namespace

TEST_F(DialogSettingTest, MusicToggleWritesAndPausesOrResumes)
{
    // Music has to be playing first, or there would be nothing for the toggle to pause.
    GameAudioManager::getInstance()->playMusic(GameSoundTable::MUSIC_FIGHT, 0.5f);
    DialogSetting* dialog = open();
    // Nothing is stored yet, so this also pins the default: music counts as on.
    EXPECT_EQ(index(dialog, DialogSetting::TAG_MUSIC), 1u);
    // The toggle flips from 1 to 0, then its callback writes "0" and pauses. The second click runs
    // the same path the other way.
    click(dialog, DialogSetting::TAG_MUSIC);
    EXPECT_EQ(onDisk("set_music"), "0");
    EXPECT_TRUE(backend->isMusicPaused());
    EXPECT_EQ(index(dialog, DialogSetting::TAG_MUSIC), 0u);
    click(dialog, DialogSetting::TAG_MUSIC);
    EXPECT_EQ(onDisk("set_music"), "1");
    EXPECT_FALSE(backend->isMusicPaused());
    EXPECT_EQ(index(dialog, DialogSetting::TAG_MUSIC), 1u);
}

TEST_F(DialogSettingTest, SoundToggleWritesOneUnlessItWasOne)
{
    // 5 is neither on nor off. The toggle shows it as off, and the first click writes 1 because
    // the stored value was not 1; the next click finds 1 and writes 0.
    GameSetConf::getInstance()->addSetConf("set_soundEffect", 5);
    DialogSetting* dialog = open();
    EXPECT_EQ(index(dialog, DialogSetting::TAG_SOUND), 0u);
    click(dialog, DialogSetting::TAG_SOUND);
    EXPECT_EQ(onDisk("set_soundEffect"), "1");
    EXPECT_EQ(index(dialog, DialogSetting::TAG_SOUND), 1u);
    click(dialog, DialogSetting::TAG_SOUND);
    EXPECT_EQ(onDisk("set_soundEffect"), "0");
    EXPECT_EQ(index(dialog, DialogSetting::TAG_SOUND), 0u);
}

TEST_F(DialogSettingTest, QualityOptionsAndMarker)
{
    // 0 and the out-of-range 7 both put the marker on the low option.
    for (int stored : {0, 7}) {
        GameSetConf::getInstance()->addSetConf("set_effect_quality", stored);
        DialogSetting* dialog = open();
        EXPECT_EQ(dialog->getSelectionMarker()->getPosition(),
                  control(dialog, DialogSetting::TAG_QUALITY_LOW)->getPosition())
            << stored;
        // The marker is checked on a freshly opened dialog in each pass, so the old one is taken
        // away first.
        dialog->removeFromParent();
    }
    GameSetConf::getInstance()->addSetConf("set_effect_quality", 1);
    DialogSetting* dialog = open();
    engine::Node* middle = control(dialog, DialogSetting::TAG_QUALITY_MIDDLE);
    engine::Node* high = control(dialog, DialogSetting::TAG_QUALITY_HIGH);
    EXPECT_EQ(dialog->getSelectionMarker()->getPosition(), middle->getPosition());
    // The options run from right to left: high lies to the left of middle.
    EXPECT_LT(high->getPositionX(), middle->getPositionX());

    // The chosen option again: nothing is written (the file stays gone).
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(dir.file("setconf.dat")));
    click(dialog, DialogSetting::TAG_QUALITY_MIDDLE);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dir.file("setconf.dat")));
    // A different option does write: the file comes back with "2", and the marker moves to the
    // high option in the same call.
    click(dialog, DialogSetting::TAG_QUALITY_HIGH);
    EXPECT_EQ(onDisk("set_effect_quality"), "2");
    EXPECT_EQ(dialog->getSelectionMarker()->getPosition(), high->getPosition());
}

TEST_F(DialogSettingTest, SwallowsTouchesAndCloses)
{
    int beneath = 0;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&beneath](engine::Touch*, engine::Event*) {
        ++beneath;
        return true;
    };
    // The listener belongs to the layer, and the dialog will be a child of that layer at z-order
    // 100, so the dialog is in front and is offered touches first.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // A touch before the dialog opens proves that the listener works. Without it, a count that
    // stays the same later would prove nothing.
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Began, 1, engine::Vec2(5, 5));
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Ended, 1, engine::Vec2(5, 5));
    EXPECT_EQ(beneath, 1);

    DialogSetting* dialog = open();
    stepFrames(1, 0.016f);
    // The same point is touched with a new id. It lies next to the window's corner, and the count
    // still stays at 1.
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Began, 2, engine::Vec2(5, 5));
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Ended, 2, engine::Vec2(5, 5));
    EXPECT_EQ(beneath, 1);

    click(dialog, DialogSetting::TAG_CLOSE);
    // The parent is read before the next frame runs, since nothing owns the dialog once it is
    // detached.
    EXPECT_EQ(dialog->getParent(), nullptr);
    stepFrames(1, 0.016f);
    // With the dialog gone the layer's listener counts again, from 1 to 2.
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Began, 3, engine::Vec2(5, 5));
    EXPECT_EQ(beneath, 2);
}
