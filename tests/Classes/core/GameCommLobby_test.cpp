// The lobby helpers of GameComm: dialogs through the lobby link, red notice dots, the waiting-overlay
// check, the currency bar, the dialog background effect, the selection scales, the span names and the
// platform submission.
#include "core/GameComm.h"

#include "Widget/DialogTip.h"
#include "core/ChargeHelperAndroid.h"
#include "core/CommStr.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "host/DesktopHost.h"
#include "host/JavaBridge.h"
#include "host/PaymentLibrary.h"
#include "particle/ParticleEffect.h"

#include "msg_articles.pb.h"
#include "msg_quorhall.pb.h"
#include "obj_user.pb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/core/FakeLobby.h"
#include "Classes/particle/ParticleFileWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Vec2;

namespace {

// Each test starts and ends with the shared instances torn down, and its own temporary folder is
// the only search path. A test therefore finds just the frames, tables and particle files it
// registers or writes itself.
class GameCommLobbyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come first: the frame size and search path set below belong to shared
        // objects, and a reset after them would throw both away.
        resetShared();
        engine::Director::getInstance()->setFrameSize(engine::Size(1334, 750));
        engine::FileUtils::getInstance()->setSearchPaths({files.path()});
    }
    void TearDown() override { resetShared(); }

    // Runs on both sides of every test, often when some of these objects were never created or the
    // test has already removed them, so each removal call has to cope with a missing instance.
    static void resetShared()
    {
        GameArticleManager::removeSelf();
        GameHallManager::removeSelf();
        GameManager::destroyInstance();
        CommStr::removeCommStr();
        DialogTip::removeSelf();
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // A frame of that size without a texture: enough for sizes and positions.
    static void addFrame(const char* name, float w, float h)
    {
        // The null texture leaves the rectangle as the only source of the size, and the name is
        // the key under which the code under test looks the frame up.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(nullptr, engine::Rect(0, 0, w, h)), name);
    }

    // Names such as "particles/ui_lizi_02.p" carry folders that an output stream does not create,
    // so they are made first. The temporary stream closes at the end of its statement, so the text
    // is on disk before the caller goes on.
    void writeFile(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(files.file(name)).parent_path());
        std::ofstream(files.file(name), std::ios::binary) << text;
    }

    testsupport::TempDir files;
};

// --- Dialog layer -------------------------------------------------------------------------------------

TEST_F(GameCommLobbyTest, DialogsNeedALobbyWithADialogLayer)
{
    EXPECT_EQ(GameComm::getMainLayer(), nullptr);
    // Not retained: the layer lives on its autorelease reference, which lasts until the drain near
    // the end of the test. It must not be used after that.
    engine::Layer* orphan = engine::Layer::create();
    GameComm::addDialogSceneToMainLayer(orphan);
    EXPECT_EQ(orphan->getParent(), nullptr);

    FakeLobby* lobby = FakeLobby::create();
    // The extra reference lets the test choose when the lobby dies. The release further down gives
    // it back, the drain drops the pool's reference, and only then does the main layer read as
    // null.
    lobby->retain();
    EXPECT_EQ(GameComm::getMainLayer(), lobby);
    // Before the lobby built its items there is nowhere to put a dialog.
    GameComm::addDialogSceneToMainLayer(orphan);
    EXPECT_EQ(orphan->getParent(), nullptr);
    GameComm::addDialogSceneToMainLayer(nullptr);

    lobby->buildDialogLayer();
    // With a dialog layer in place a null dialog could really be added, so the child count of 0
    // shows that it is turned away. The earlier null call only had to return.
    GameComm::addDialogSceneToMainLayer(nullptr);
    EXPECT_EQ(lobby->getDialogLayer()->getChildrenCount(), 0u);
    lobby->release();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(GameComm::getMainLayer(), nullptr);
}

// The z-order comes from the number of children before the dialog is added, plus one. With one
// node already there the first dialog gets 1 + 1 = 2, and the next two get 3 and 4.
TEST_F(GameCommLobbyTest, EachDialogGoesOnTopAtChildCountPlusOne)
{
    FakeLobby* lobby = FakeLobby::create();
    lobby->buildDialogLayer();
    engine::Node* dialogLayer = lobby->getDialogLayer();
    // Something already on the layer counts as a child.
    dialogLayer->addChild(engine::Node::create(), 0);

    std::vector<engine::Layer*> dialogs;
    for (int i = 0; i < 3; ++i) {
        dialogs.push_back(engine::Layer::create());
        GameComm::addDialogSceneToMainLayer(dialogs.back());
    }
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 2);
    EXPECT_EQ(dialogs[1]->getLocalZOrder(), 3);
    EXPECT_EQ(dialogs[2]->getLocalZOrder(), 4);
    // A dialog closed in between frees a slot: the next one still lands above the rest.
    dialogs[1]->removeFromParent();
    // Three children remain after the removal, so this dialog gets 3 + 1 = 4, the same order as
    // dialogs[2]. The tie is settled by arrival, which is why the test also checks that it is the
    // last child.
    engine::Layer* next = engine::Layer::create();
    GameComm::addDialogSceneToMainLayer(next);
    EXPECT_EQ(next->getLocalZOrder(), 4);
    EXPECT_EQ(dialogLayer->getChildren().back(), next);
}

// Registration belongs to one particular lobby. When screens overlap, the old lobby may be
// destroyed after the new one has registered, and its going must not clear the newer entry.
TEST_F(GameCommLobbyTest, AnOldLobbyGoingLateLeavesItsSuccessorRegistered)
{
    FakeLobby* first = FakeLobby::create();
    first->retain();
    FakeLobby* second = FakeLobby::create();
    second->retain();
    // Draining now leaves each lobby with only the reference retained above, so the release calls
    // below destroy them at once and in a known order.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(GameComm::getMainLayer(), second);
    first->release();
    EXPECT_EQ(GameComm::getMainLayer(), second);
    // Null is not the registered lobby, so this call has to leave the entry alone, just as the
    // late end of the first lobby did.
    GameLobbyLink::unregisterLobby(nullptr);
    EXPECT_EQ(GameComm::getMainLayer(), second);
    second->release();
    EXPECT_EQ(GameComm::getMainLayer(), nullptr);
}

// --- Red dots and the waiting overlay -----------------------------------------------------------------

TEST_F(GameCommLobbyTest, RedNoticeDotsAreAddedOnceAndRemoved)
{
    addFrame("notice_red.png", 16, 16);
    engine::Node* button = engine::Node::create();
    button->retain();
    GameComm::addNoticeRed(button, Vec2(40, 30));
    // The tag marks a button that already has a dot, so this second call changes nothing. The
    // different position makes it visible below which call won: the dot stays at (40, 30).
    GameComm::addNoticeRed(button, Vec2(99, 99));
    ASSERT_EQ(button->getChildrenCount(), 1u);
    auto* dot = dynamic_cast<engine::Sprite*>(button->getChildByTag(GameComm::TAG_NOTICE_RED));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getPosition(), Vec2(40, 30));
    EXPECT_EQ(dot->getContentSize(), engine::Size(16, 16));

    GameComm::removeNoticeRed(button);
    EXPECT_EQ(button->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr);
    // Removing again, or from nothing, is harmless; a new dot can then be added.
    GameComm::removeNoticeRed(button);
    GameComm::removeNoticeRed(nullptr);
    GameComm::addNoticeRed(nullptr, Vec2());
    // Removal must have freed the tag, or this call would take the button for one that still has
    // its dot and add nothing.
    GameComm::addNoticeRed(button, Vec2(1, 2));
    EXPECT_NE(button->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr);
    button->release();
}

TEST_F(GameCommLobbyTest, WaitDialogCountsOnlyOnTheRunningScenesMainLayer)
{
    // No scene is running yet, so the check has to answer false without a scene to look into.
    EXPECT_FALSE(GameComm::isExistWaitDialog());
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* mainLayer = engine::Layer::create();
    engine::Layer* other = engine::Layer::create();
    scene->addChild(mainLayer, 0, GameComm::TAG_SCENE_MAIN_LAYER);
    scene->addChild(other);
    engine::Director::getInstance()->runWithScene(scene);
    // A step of zero time lets the director take up the scene without moving any action forward.
    engine::Director::getInstance()->step(0.0f);
    EXPECT_FALSE(GameComm::isExistWaitDialog());

    engine::Node* waiting = engine::Node::create();
    // The right tag under the wrong layer: the overlay is looked for among the children of the
    // layer tagged as main, so one on a sibling layer does not count.
    other->addChild(waiting, 0, GameComm::TAG_DIALOG_WAITING);
    EXPECT_FALSE(GameComm::isExistWaitDialog());
    // The node changes parents without being retained. It was created after the last step and no
    // drain comes in between, so its pool reference keeps it alive while it has no parent.
    waiting->removeFromParent();
    mainLayer->addChild(waiting, 10000, GameComm::TAG_DIALOG_WAITING);
    EXPECT_TRUE(GameComm::isExistWaitDialog());
}

// --- Currency bar -------------------------------------------------------------------------------------

class CurrencyBarTest : public GameCommLobbyTest {
protected:
    void SetUp() override
    {
        // The base set-up wipes the frame cache, the user and the article manager, so it has to
        // run before the frames and data below are put in place.
        GameCommLobbyTest::SetUp();
        addFrame("comm_img_23.png", 120, 40);  // 108 x 36 at scale 0.9
        addFrame("comm_img_21.png", 20, 20);
        addFrame("comm_img_22.png", 20, 20);
        addFrame("comm_img_50.png", 20, 20);
        addFrame("comm_img_24.png", 30, 30);
        // The bar shows gold under label tag 11 and money, the diamond value, under label tag 12.
        // The two amounts differ so that swapped labels would be noticed.
        qv::obj_user user;
        user.set_userid(5);
        user.set_gold(1234);
        user.set_money(56);
        GameManager::getInstance()->getGameUser()->setGameUserdata(user);
        qv::rsp_my_articles owned;
        owned.set_userid(5);
        qv::obj_my_article* stones = owned.add_articles();
        stones->set_index(1);
        stones->set_itemid(GameComm::ARTICLE_STAR_STONE);
        stones->set_itemcount(9);
        // The reply goes straight into the handler, so no connection is needed. The 9 stones are
        // what the optional third counter shows.
        GameArticleManager::getInstance()->onRspMyArticles(owned);

        layer = engine::Layer::create();
        // Neither the layer nor the menu has a parent, so the fixture holds a reference to each
        // and gives it back in TearDown.
        layer->retain();
        menu = engine::Menu::create();
        menu->retain();
    }
    void TearDown() override
    {
        // The fixture's nodes are released while the director and the frame cache still exist; the
        // base class destroys both afterwards.
        layer->release();
        menu->release();
        GameCommLobbyTest::TearDown();
    }

    // Fixes the right edge at x = 1000, the height at 700, the gold and diamond labels at tags 11
    // and 12 and the gold button at tag 21. The remaining tags vary by test, with -1 meaning that
    // the part is not wanted: a hidden diamond plus, or no stone counter.
    void build(int moneyButtonTag, int stoneLabelTag, int stoneButtonTag)
    {
        GameComm::createGoldAndDiamond(
            1000, 700, 11, 12, layer, 21, moneyButtonTag, menu,
            [this](engine::Ref* sender) { clicked.push_back(static_cast<engine::Node*>(sender)->getTag()); },
            stoneLabelTag, stoneButtonTag);
    }
    // Returns all matches, because the diamond plus and the touch area over its frame share one
    // tag and a lookup by tag would yield a single node. The result keeps child order, so the plus
    // comes first.
    std::vector<engine::Node*> childrenTagged(engine::Node* parent, int tag) const
    {
        std::vector<engine::Node*> out;
        for (engine::Node* child : parent->getChildren())
            if (child->getTag() == tag) out.push_back(child);
        return out;
    }
    // Yields null when the tag is missing or belongs to something other than a label, so tests
    // check the result before reading a label that might not be there.
    engine::Label* label(int tag) const { return dynamic_cast<engine::Label*>(layer->getChildByTag(tag)); }
    // The frames on the layer, right to left.
    std::vector<engine::Sprite*> frames() const
    {
        // Only direct children are looked at, so the icons, which are children of the frames, stay
        // out. Child order is build order: diamonds, gold, then stones if present.
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out.push_back(sprite);
        return out;
    }

    engine::Layer* layer = nullptr;
    engine::Menu* menu = nullptr;
    // Tags of the activated items in order of activation, filled by the callback that build()
    // passes in.
    std::vector<int> clicked;
};

TEST_F(CurrencyBarTest, DiamondsAndGoldSitRightToLeftWithTheirValues)
{
    build(22, -1, -1);
    std::vector<engine::Sprite*> f = frames();
    ASSERT_EQ(f.size(), 2u);
    // The diamond frame's right edge is at x; the gold frame 140 points further left.
    EXPECT_FLOAT_EQ(f[0]->getPositionX(), 1000 - 54);
    EXPECT_FLOAT_EQ(f[0]->getBoundingBox().getMaxX(), 1000);
    // Half a scaled frame is 54, so the diamond centre is at 946 and its left edge at 892. The 140
    // is taken from that edge to the centre of the gold frame, which gives 752, not from edge to
    // edge.
    EXPECT_FLOAT_EQ(f[1]->getPositionX(), 1000 - 54 - 54 - 140);
    EXPECT_FLOAT_EQ(f[1]->getPositionY(), 700);
    ASSERT_EQ(f[0]->getChildrenCount(), 1u);
    EXPECT_EQ(f[0]->getChildren()[0]->getPosition(), Vec2(12, 18));
    EXPECT_EQ(f[1]->getChildren()[0]->getPosition(), Vec2(10, 18));

    ASSERT_NE(label(12), nullptr);
    EXPECT_EQ(label(12)->getString(), "56");
    // The labels sit on the layer beside the frames, not inside them, so the two positions can be
    // compared directly.
    EXPECT_EQ(label(12)->getPosition(), f[0]->getPosition());
    EXPECT_EQ(label(12)->getFontFile(), "fonts/FZY3JW.TTF");
    EXPECT_FLOAT_EQ(label(12)->getFontSize(), 26);
    ASSERT_NE(label(11), nullptr);
    EXPECT_EQ(label(11)->getString(), "1234");
    EXPECT_EQ(label(11)->getPosition(), f[1]->getPosition());

    // The diamond plus is shown and, with the touch area over its frame, calls back with its tag.
    std::vector<engine::Node*> diamond = childrenTagged(menu, 22);
    ASSERT_EQ(diamond.size(), 2u);
    EXPECT_TRUE(diamond[0]->isVisible());
    EXPECT_EQ(diamond[0]->getPosition(), Vec2(1000 - 12, 698));
    EXPECT_FLOAT_EQ(diamond[0]->getScale(), 0.9f);
    EXPECT_EQ(diamond[1]->getPosition(), f[0]->getPosition());
    // The touch area takes the frame's size after scaling, 108 x 36, so it covers what is seen
    // rather than the unscaled 120 x 40.
    EXPECT_EQ(diamond[1]->getContentSize(), f[0]->getBoundingBox().size);
    std::vector<engine::Node*> gold = childrenTagged(menu, 21);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_FALSE(gold[0]->isVisible());
    // The gold plus follows the same rule as the diamond one: 12 left of its frame's right edge
    // and 2 below the centre line, here 752 + 54 - 12 = 794 and 700 - 2 = 698.
    EXPECT_EQ(gold[0]->getPosition(), Vec2(f[1]->getPositionX() + 54 - 12, 698));
    // Activating the items directly bypasses touch handling, so even the invisible gold plus
    // reports its tag.
    for (engine::Node* item : {diamond[0], diamond[1], gold[0]}) static_cast<engine::MenuItem*>(item)->activate();
    EXPECT_EQ(clicked, (std::vector<int>{22, 22, 21}));
}

TEST_F(CurrencyBarTest, TheStoneCounterNeedsBothStoneTags)
{
    struct Case {
        int labelTag, buttonTag;
        bool stones;
    };
    for (Case c : {Case{-1, -1, false}, Case{-1, 31, false}, Case{13, -1, false}, Case{13, 31, true}}) {
        SCOPED_TRACE(testing::Message() << c.labelTag << ", " << c.buttonTag);
        // All cases share one layer and one menu, so both are emptied first; otherwise the counts
        // below would add up from case to case.
        layer->removeAllChildren();
        menu->removeAllChildren();
        build(22, c.labelTag, c.buttonTag);
        std::vector<engine::Sprite*> f = frames();
        ASSERT_EQ(f.size(), c.stones ? 3u : 2u);
        // Three items without stones: the diamond plus, its touch area and the gold plus. The
        // stone counter adds one more, its own hidden plus.
        EXPECT_EQ(menu->getChildrenCount(), c.stones ? 4u : 3u);
        if (!c.stones) continue;
        // The spacing repeats: 946 for diamonds, 752 for gold and 752 - 54 - 140 = 558 for stones.
        EXPECT_FLOAT_EQ(f[2]->getPositionX(), f[1]->getPositionX() - 54 - 140);
        EXPECT_EQ(f[2]->getChildren()[0]->getPosition(), Vec2(10, 20));
        EXPECT_FLOAT_EQ(f[2]->getChildren()[0]->getScale(), 1.15f);
        ASSERT_NE(label(13), nullptr);
        EXPECT_EQ(label(13)->getString(), "9");
        std::vector<engine::Node*> plus = childrenTagged(menu, 31);
        ASSERT_EQ(plus.size(), 1u);
        EXPECT_FALSE(plus[0]->isVisible());
    }
}

TEST_F(CurrencyBarTest, MissingDataShowsZerosAndAHiddenDiamondPlus)
{
    // The set-up has already filled both managers, so they are removed here to make the bar build
    // without a profile or any articles.
    GameArticleManager::removeSelf();
    GameManager::destroyInstance();
    build(-1, 13, 31);
    EXPECT_EQ(label(12)->getString(), "0");
    EXPECT_EQ(label(11)->getString(), "0");
    EXPECT_EQ(label(13)->getString(), "0");
    // A tag of -1 hides the diamond plus but does not drop it, so it and the touch area are both
    // still in the menu under that tag.
    std::vector<engine::Node*> diamond = childrenTagged(menu, -1);
    ASSERT_EQ(diamond.size(), 2u);
    EXPECT_FALSE(diamond[0]->isVisible());

    // Without a layer or a menu nothing is built.
    testsupport::LogCapture log;
    GameComm::createGoldAndDiamond(0, 0, 1, 2, nullptr, 3, 4, menu, nullptr, 5, 6);
    GameComm::createGoldAndDiamond(0, 0, 1, 2, layer, 3, 4, nullptr, nullptr, 5, 6);
    // One log line for each refused call.
    EXPECT_EQ(log.lines().size(), 2u);
    // The bar built earlier used other button tags, so an item tagged 4 could only have come from
    // the refused call that was given this menu.
    EXPECT_EQ(childrenTagged(menu, 4).size(), 0u);
}

// --- Dialog background --------------------------------------------------------------------------------

TEST_F(GameCommLobbyTest, DialogBackgroundGetsItsEffectsAndAFadingMoon)
{
    addFrame("moonlight.png", 200, 100);
    addFrame("moon.png", 50, 50);
    particletest::EmitterSpec spec;
    for (const char* name : {"ui_lizi_02", "ui_lizi_03", "ui_lizi_04", "ui_lizi_05"})
        writeFile(std::string("particles/") + name + ".p", particletest::effect({spec}));
    engine::Sprite* background = engine::Sprite::create();
    background->setContentSize(engine::Size(1334, 750));
    background->retain();
    GameComm::createUIEffect(background);

    std::vector<Vec2> effects;
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : background->getChildren()) {
        if (dynamic_cast<ParticleEffect*>(child)) {
            effects.push_back(child->getPosition());
            // The size is read after the push, so it is the effect's position counted from one.
            // The third to sixth effects, the four placed around (107..1256, 284..500), are
            // enlarged to 1.5 and the others keep their size.
            EXPECT_FLOAT_EQ(child->getScale(), effects.size() >= 3 && effects.size() <= 6 ? 1.5f : 1.0f);
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            sprites.push_back(sprite);
        }
    }
    const std::vector<Vec2> expected = {{667, 295},  {667, 0},   {107, 284}, {1256, 284},
                                        {1256, 500}, {107, 500}, {1131, 286}};
    // Compares order as well as positions, so adding the effects in another sequence fails here
    // too.
    EXPECT_EQ(effects, expected);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->getPosition(), Vec2(435, 700));
    // Of the two sprites, the first is the one checked for a running action, the fade.
    EXPECT_EQ(sprites[0]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(sprites[1]->getPosition(), Vec2(435, 610));
    background->release();
}

TEST_F(GameCommLobbyTest, DialogBackgroundWithoutEffectFilesKeepsTheMoon)
{
    engine::Sprite* background = engine::Sprite::create();
    background->setContentSize(engine::Size(1334, 750));
    background->retain();
    GameComm::createUIEffect(background);
    GameComm::createUIEffect(nullptr);
    // Neither the particle files nor the moon frames exist in this test, yet both sprites are
    // still added. The count of 2 also shows that no effect node was left behind for a file that
    // could not be loaded.
    EXPECT_EQ(background->getChildrenCount(), 2u);
    background->release();
}

// --- Tables -------------------------------------------------------------------------------------------

TEST(GameCommSelect, DisplayScaleBySprite)
{
    struct Case {
        int id;
        float scale;
    };
    // The last four ids have no entry of their own and fall back to 1.0. Among them, -1004 shows
    // that the sign matters: it does not get the 0.7 of 1004.
    for (Case c : {Case{1004, 0.7f}, Case{1011, 0.7f}, Case{1012, 0.7f}, Case{1013, 0.7f}, Case{1018, 0.7f},
                   Case{1019, 0.7f}, Case{1005, 0.8f}, Case{1007, 0.8f}, Case{1014, 0.8f}, Case{1017, 0.8f},
                   Case{1010, 0.5f}, Case{1001, 1.0f}, Case{1006, 1.0f}, Case{0, 1.0f}, Case{-1004, 1.0f}}) {
        EXPECT_FLOAT_EQ(GameComm::getDisplaySkillInSelect(c.id), c.scale) << c.id;
    }
}

TEST_F(GameCommLobbyTest, SpanNamesComeFromTheCommonTable)
{
    std::string table;
    // Entries 0 to 169, so the table ends exactly at the last span name.
    for (int i = 0; i < 170; ++i) table += std::to_string(i) + ":text " + std::to_string(i) + ";\n";
    writeFile("chs/str/comm_str.txt", table);
    EXPECT_EQ(GameComm::getSpanTypeName(0), "text 163");
    EXPECT_EQ(GameComm::getSpanTypeName(6), "text 169");
    // A span type is an offset from entry 163: 6 gives 169, the last one, while 7 gives 170 and
    // -200 gives -37. Both of those lie outside the table and come back as an empty text.
    EXPECT_EQ(GameComm::getSpanTypeName(7), "");
    EXPECT_EQ(GameComm::getSpanTypeName(-200), "");
}

// --- Entering a game mode ----------------------------------------------------------------------------

class EnterModeTest : public GameCommLobbyTest {
protected:
    void SetUp() override
    {
        GameCommLobbyTest::SetUp();
        std::string table;
        // The entries have to reach 408, the highest one used by the refusals. Each text carries
        // its own number, so a toast shows which entries it was built from.
        for (int i = 0; i < 410; ++i) table += std::to_string(i) + ":common " + std::to_string(i) + ";\n";
        writeFile("chs/str/comm_str.txt", table);
        // Toasts are read back from the main layer of the running scene, so a scene with that
        // tagged layer must be in place before any mode is tried.
        engine::Scene* scene = engine::Scene::create();
        mainLayer = engine::Layer::create();
        scene->addChild(mainLayer, 0, GameComm::TAG_SCENE_MAIN_LAYER);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0.0f);

        qv::rsp_hall hall;
        qv::obj_modelinfo* first = hall.add_model();
        first->set_modeltype(1);
        // The arguments are id, status and grade. Mode 41 is open from level 3, 51 is closed by
        // its status of 0 whatever the level, and 61 is open from level 10.
        addMode(first, 41, 1, 3);
        addMode(first, 51, 0, 1);
        qv::obj_modelinfo* second = hall.add_model();
        second->set_modeltype(2);
        addMode(second, 61, 1, 10);
        // A later group listing 41 again does not count: the first entry decides.
        addMode(second, 41, 0, 99);
        GameHallManager::getInstance()->onRspHall(hall);
    }
    static void addMode(qv::obj_modelinfo* group, int id, int status, int grade)
    {
        qv::obj_model* mode = group->add_obj();
        mode->set_modelid(id);
        mode->set_status(status);
        mode->set_gradeid(grade);
    }
    // Replaces the whole profile, not just the level. Until it is first called the user has no
    // profile at all, which the opening checks of the refusal test depend on.
    void setLevel(int level)
    {
        qv::obj_user user;
        user.set_userid(5);
        user.set_level(level);
        GameManager::getInstance()->getGameUser()->setGameUserdata(user);
    }
    // Gathers the label texts of every toast still on the layer, old ones included, so callers
    // clear the toasts before the action they want to observe.
    std::vector<std::string> toasts() const
    {
        std::vector<std::string> out;
        for (engine::Node* child : mainLayer->getChildren()) {
            if (child->getTag() != DialogTip::TAG_TIP) continue;
            for (engine::Node* part : child->getChildren())
                if (auto* text = dynamic_cast<engine::Label*>(part)) out.push_back(text->getString());
        }
        return out;
    }

    // Not retained: the running scene owns the layer, so the pointer holds only while that scene
    // does.
    engine::Layer* mainLayer = nullptr;
};

TEST_F(EnterModeTest, RefusalsAreToasted)
{
    struct Case {
        int modeId;
        int level;
        bool allowed;
        const char* toast;
    };
    // Before the profile arrived the player counts as level 0.
    EXPECT_FALSE(GameComm::canEnterMode(0));
    EXPECT_EQ(toasts(), std::vector<std::string>{"common 225"});
    DialogTip::getInstance()->removeAllTip(nullptr);
    EXPECT_FALSE(GameComm::canEnterMode(41));
    // The toast joins entry 407, the required grade and entry 408, so the 3 after "407" is the
    // grade. For mode 61, with grade 10, the same rule gives "common 40710common 408".
    EXPECT_EQ(toasts(), std::vector<std::string>{"common 4073common 408"});

    // Level 3 for mode 41 is the boundary and is enough; level 2 is not. At level 50 the mode
    // stays open although the second group lists it with status 0 and grade 99. Modes 71 and 0 are
    // in no group and get the same toast as the closed mode 51.
    const Case cases[] = {
        {41, 3, true, nullptr},
        {41, 50, true, nullptr},
        {41, 2, false, "common 4073common 408"},
        {61, 9, false, "common 40710common 408"},
        {51, 50, false, "common 225"},
        {71, 50, false, "common 225"},
        {0, 50, false, "common 225"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeId << " at level " << c.level);
        DialogTip::getInstance()->removeAllTip(nullptr);
        setLevel(c.level);
        EXPECT_EQ(GameComm::canEnterMode(c.modeId), c.allowed);
        if (c.toast) {
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        } else {
            EXPECT_TRUE(toasts().empty());
        }
    }
}

// --- Platform submission ------------------------------------------------------------------------------

class PlayerInfoSubmissionTest : public GameCommLobbyTest {
protected:
    void SetUp() override
    {
        GameCommLobbyTest::SetUp();
        // The bridge, the payment library and the charge helper are shared by the whole process
        // and are not covered by the base reset, so they are cleared here and again in TearDown.
        host::JavaBridge::shared().clear();
        host::PaymentLibrary::shared().reset();
        ChargeHelperAndroid::removeSelf();
    }
    void TearDown() override
    {
        host::PaymentLibrary::shared().reset();
        ChargeHelperAndroid::removeSelf();
        host::JavaBridge::shared().clear();
        GameCommLobbyTest::TearDown();
    }
};

TEST_F(PlayerInfoSubmissionTest, SubmitsOnlyWhenTheChannelAsks)
{
    // The id, name, server and creation time all differ, so a mix-up among them would show in the
    // checks at the end.
    GameUser* user = GameManager::getInstance()->getGameUser();
    user->setUserId(777);
    user->selectedServerId = 9301;
    user->createTime = 1500000000;
    qv::obj_user profile;
    profile.set_userid(777);
    profile.set_nickname("Rook");
    user->setGameUserdata(profile);

    {
        // This host has no class or method configured for the submission, which is how a channel
        // that does not ask for it looks. The inner scope ends it before the second host is
        // installed.
        host::DesktopHost bare;
        bare.install();
        host::JavaBridge::attachCurrentThread();
        GameComm::savePlayerInfoTo3rd();
        EXPECT_TRUE(host::PaymentLibrary::shared().submissions().empty());
    }
    // Clears what the first host left in the shared bridge, so that the second half runs against
    // the configured host alone.
    host::JavaBridge::shared().clear();
    host::DesktopHost desktop;
    desktop.settings().set("res.submit_extenddate_class_name", "com/desk/Platform");
    desktop.settings().set("res.submit_extenddate_method_name", "extend");
    desktop.install();
    host::JavaBridge::attachCurrentThread();
    GameComm::savePlayerInfoTo3rd();
    std::vector<host::PaymentLibrary::ExtendData> sent = host::PaymentLibrary::shared().submissions();
    // The library is not reset between the two halves, so a count of 1 also confirms that the
    // first half sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].className, "com/desk/Platform");
    EXPECT_EQ(sent[0].a, 777);
    EXPECT_EQ(sent[0].b, "Rook");
    EXPECT_EQ(sent[0].c, 1);
    EXPECT_EQ(sent[0].d, 9301);
    EXPECT_EQ(sent[0].e, "9301");
    EXPECT_EQ(sent[0].f, 1500000000);
    EXPECT_EQ(sent[0].g, 777);
    EXPECT_EQ(sent[0].h, 0);
    EXPECT_EQ(sent[0].i, "null");
}

}  // namespace
