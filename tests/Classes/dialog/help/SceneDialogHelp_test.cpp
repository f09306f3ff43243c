// The help: pages that wrap and a swipe that turns at most one page, the tabs, the prop rows (with an
// effect, with an effect file that can't be loaded, without an effect record), the tip placement, and
// the closing sounds and the guide's callback.
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "Classes/particle/ParticleFileWriter.h"
#include "Widget/GuideNode.h"
#include "Widget/GuideTip.h"
#include "Widget/WidgetRichText.h"
#include "core/GameDelegateBase.h"
#include "core/GameParticlesManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/SQLiteDB.h"
#include "dialog/LeftTabColumn.h"
#include "dialog/LobbyFrame.h"
#include "dialog/TabStrip.h"
#include "dialog/help/SceneDialogHelp.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_skilleffect.pb.h"
#include "particle/ParticleEffect.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <tuple>

namespace {

// Counts its calls and its deletion.
class CountingDelegate : public GameDelegateBase {
public:
    // The counters belong to the test and must outlive the delegate, since its destructor still
    // writes to them.
    CountingDelegate(int* calls, int* deleted) : GameDelegateBase(nullptr, nullptr), m_calls(calls), m_deleted(deleted)
    {
    }
    ~CountingDelegate() override { ++*m_deleted; }
    // A copy shares both counters, so calls and deletions of copies would be added to those of the
    // original.
    GameDelegateBase* Copy() const override { return new CountingDelegate(m_calls, m_deleted); }
    bool Invoke(void* arg) override
    {
        // The closing callback is expected to carry no argument.
        EXPECT_EQ(arg, nullptr);
        ++*m_calls;
        return true;
    }

private:
    int* m_calls;
    int* m_deleted;
};

// Opens the help on the dialog world and finds its parts by tag, type or z-order. The seed helpers
// prepare what the prop tabs read: the prop table in the local database, the effect records and
// the particle files. They have to run before a prop tab is selected, because its rows are built
// from this data.
class SceneDialogHelpTest : public DialogTest {
protected:
    // The callback is handed over to the dialog, which deletes it; a test must not delete it too.
    SceneDialogHelp* open(bool guide = false, GameDelegateBase* onClose = nullptr)
    {
        SceneDialogHelp* help = SceneDialogHelp::create(guide, onClose);
        GameComm::addDialogSceneToMainLayer(help);
        return help;
    }
    // Null while a prop tab is showing, as the picture belongs to the help pages.
    static engine::Node* picture(SceneDialogHelp* help)
    {
        return help->getContent()->getChildByTag(SceneDialogHelp::TAG_PAGE_PICTURE);
    }
    static engine::Vec2 currentDot(SceneDialogHelp* help)
    {
        return help->getContent()->getChildByTag(SceneDialogHelp::TAG_CURRENT_DOT)->getPosition();
    }
    // The dots' tags run on from TAG_PAGE_DOT by page, so page 2 has TAG_PAGE_DOT + 2.
    static engine::Vec2 dot(SceneDialogHelp* help, int page)
    {
        return help->getContent()->getChildByTag(SceneDialogHelp::TAG_PAGE_DOT + page)->getPosition();
    }
    void touch(engine::EventTouch::EventCode code, float x)
    {
        // The finger id and the height stay the same, so the events of one swipe belong together
        // and move sideways only.
        dispatcher()->handleTouch(code, 7, engine::Vec2(x, 300));
    }

    // Props of the given (id, type, effect id) in the client's table.
    void seedProps(const std::vector<std::array<int, 3>>& props)
    {
        // The database file can't be created unless its directory is there.
        engine::FileUtils::getInstance()->createDirectory(GameComm::getDBFilePath(""));
        {
            // The inner scope ends the connection's life before loadPropInfoDB reads the same
            // file.
            SQLiteDB db;
            // A failing ASSERT leaves this helper but not the test that called it, which then goes
            // on without props.
            ASSERT_TRUE(db.open(GameComm::getDBFilePath("localdata.db").c_str(), true));
            std::string sql = "CREATE TABLE fPropInfo(fId INTEGER PRIMARY KEY, fProptype INTEGER, fName TEXT, "
                              "fEffectid INTEGER, fIcon TEXT, fDesc TEXT, fShowtype INTEGER, fShowVaule INTEGER, "
                              "fDesc1 TEXT);";
            // The type picks the tab a prop is listed under and the effect id names its
            // skill-effect record. The rest is filler, with the id in the name so that rows
            // differ.
            for (const auto& p : props)
                sql += "INSERT INTO fPropInfo VALUES(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) +
                       ", 'prop " + std::to_string(p[0]) + "', " + std::to_string(p[2]) +
                       ", 'icon', 'card', 2, 0, 'a long text');";
            ASSERT_TRUE(db.exec(sql.c_str()));
        }
        PlayerLocalDataManager::getInstance()->loadPropInfoDB();
    }
    // Skill-effect records: (id, particle name, anchor); each 100 long and 40 wide.
    static void seedEffects(const std::vector<std::tuple<int, std::string, int>>& effects)
    {
        // Goes through the reply handler, so the records are stored as if the server had sent
        // them.
        qv::rsp_skill_effect reply;
        reply.set_userid(10001);
        for (const auto& e : effects) {
            qv::obj_skill_effect* row = reply.add_effects();
            row->set_effectid(std::get<0>(e));
            row->set_showfile(std::get<1>(e));
            row->set_anchor(std::get<2>(e));
            row->set_long_(100);
            row->set_wide(40);
        }
        GameSkillManager::getInstance()->onRspSkillEffect(reply);
    }
    void writeParticle(const std::string& name)
    {
        // One emitter with default settings is enough for the effect to load.
        std::vector<particletest::EmitterSpec> specs(1);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(dir.file("particles"));
        // The file name is the record's showfile with ".p" added, so a name never passed to this
        // helper stands for an effect whose file is missing.
        ASSERT_TRUE(files->writeFileAtomic(dir.file("particles/" + name + ".p"), particletest::effect(specs)));
    }
    // The parts of a prop row: its background and, on it, the text area and the effect.
    struct Row {
        engine::Node* background = nullptr;
        engine::Node* area = nullptr;
        ParticleEffect* effect = nullptr;
    };
    // Parts that aren't found stay null, and a missing or empty cell gives a Row with all three
    // null. Tests therefore assert on the area or effect before using it.
    static Row row(engine::TableViewCell* cell)
    {
        Row r;
        if (!cell || cell->getChildrenCount() == 0) return r;
        r.background = cell->getChildren().at(0);
        for (engine::Node* child : r.background->getChildren()) {
            if (auto* effect = dynamic_cast<ParticleEffect*>(child)) r.effect = effect;
            if (child->getLocalZOrder() == 1) r.area = child;
        }
        return r;
    }
    // Null while the help pages are showing, which the tests use to tell the two kinds of content
    // apart.
    static engine::TableView* propTable(SceneDialogHelp* help)
    {
        return dynamic_cast<engine::TableView*>(help->getContent()->getChildByTag(SceneDialogHelp::TAG_PROP_TABLE));
    }
};

// Looks at the dialog as it is first built, before any input.
TEST_F(SceneDialogHelpTest, OpensSilentlyOnTheFirstPageWithItsTipsAndDots)
{
    SceneDialogHelp* help = open();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getTag(), TAG_DIALOG_HELP);
    EXPECT_EQ(help->getParent(), dialogLayer());
    EXPECT_TRUE(takeSounds().empty()) << "the opening tab makes no click";
    EXPECT_EQ(help->getPage(), 0);
    ASSERT_NE(picture(help), nullptr);
    // The first page has six tips, so twelve children.
    EXPECT_EQ(picture(help)->getChildrenCount(), 2 * SceneDialogHelp::pageTips(0).size())
        << "a bubble and a pointer each";
    EXPECT_EQ(currentDot(help), dot(help, 0));
    // The content is 1060 wide, so the first dot is at 530 - 100 = 430.
    EXPECT_EQ(currentDot(help).x, help->getContent()->getContentSize().width / 2 - 100);
    // Two steps of 40 between the first and the third dot.
    EXPECT_EQ(dot(help, 2).x - dot(help, 0).x, 80);
    EXPECT_EQ(propTable(help), nullptr);
    // A tab has two labels, one for each state, and just one of them may be visible. For the
    // selected tab that is the one asked for with true.
    EXPECT_TRUE(LeftTabColumn::label(help->getLeftTabs(), 0, true)->isVisible());
    EXPECT_FALSE(LeftTabColumn::label(help->getLeftTabs(), 0, false)->isVisible());
    EXPECT_EQ(help->getContent()->getContentSize(), engine::Size(1060, 630));
}

TEST_F(SceneDialogHelpTest, ArrowsWrapRoundAndTheCurrentDotAndTipsFollow)
{
    SceneDialogHelp* help = open();
    struct Step {
        int step;
        int page;
    };
    // A running sequence, not separate cases: every step starts from the page the last one
    // reached. With three pages, +1 from page 2 leads to 0 and -1 from page 0 leads to 2.
    const Step steps[] = {{+1, 1}, {+1, 2}, {+1, 0}, {-1, 2}, {-1, 1}, {-1, 0}, {-1, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << s.step << " to page " << s.page);
        help->onClickArrow(s.step);
        EXPECT_EQ(help->getPage(), s.page);
        EXPECT_EQ(currentDot(help), dot(help, s.page));
        EXPECT_EQ(picture(help)->getChildrenCount(), 2 * SceneDialogHelp::pageTips(s.page).size());
        // Taking the sounds also empties the record, so this proves exactly one click per step.
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    }
}

// Swipes are fed as many small moves, as a finger makes them, because the page turn is decided
// while the finger is still moving.
TEST_F(SceneDialogHelpTest, OneSwipeTurnsAtMostOnePage)
{
    SceneDialogHelp* help = open();
    touch(engine::EventTouch::EventCode::Began, 900);
    // Twenty-six moves of 30 points, each over the threshold of 10. Without a limit per touch they
    // would turn page after page.
    for (float x = 870; x > 100; x -= 30) touch(engine::EventTouch::EventCode::Moved, x);
    touch(engine::EventTouch::EventCode::Ended, 100);
    EXPECT_EQ(help->getPage(), 1) << "a long swipe to the left turns one page forward";

    // A new touch may turn a page again, so the limit must be lifted when the finger goes down or
    // comes up.
    touch(engine::EventTouch::EventCode::Began, 100);
    for (float x = 130; x < 900; x += 30) touch(engine::EventTouch::EventCode::Moved, x);
    touch(engine::EventTouch::EventCode::Ended, 900);
    EXPECT_EQ(help->getPage(), 0) << "a swipe to the right turns one page back";

    touch(engine::EventTouch::EventCode::Began, 500);
    // The finger travels 100 points in all, but in steps of 5. The threshold applies to a single
    // move and not to the sum, so the page stays.
    for (float x = 505; x < 600; x += 5) touch(engine::EventTouch::EventCode::Moved, x);
    touch(engine::EventTouch::EventCode::Ended, 600);
    EXPECT_EQ(help->getPage(), 0) << "moves of 10 points or less turn nothing";
}

TEST_F(SceneDialogHelpTest, PropTabsShareOneTableAndTheHelpTabRebuildsThePages)
{
    // Two props of type 1, one of type 2 and three of type 3, so the row count alone shows which
    // type is listed.
    seedProps({{1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 3, 0}, {6, 3, 0}});
    SceneDialogHelp* help = open();
    // Leaves page 0, so that finding page 0 at the end proves a restart and not a page that never
    // changed.
    help->onClickArrow(+1);
    takeSounds();

    help->getLeftTabs()->select(1, true);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    engine::TableView* table = propTable(help);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(picture(help), nullptr);
    EXPECT_EQ(table->getCellCount(), 2);
    // The content's 1060 by 630 less 20 and 50.
    EXPECT_EQ(table->getViewSize(), engine::Size(1040, 580));

    help->getLeftTabs()->select(3, true);
    // The same pointer means the table was kept and its data reloaded.
    EXPECT_EQ(propTable(help), table) << "switching between prop tabs only reloads";
    EXPECT_EQ(help->getPropType(), PROP_TYPE_3);
    EXPECT_EQ(table->getCellCount(), 3);
    help->getLeftTabs()->select(2, true);
    EXPECT_EQ(table->getCellCount(), 1);

    takeSounds();
    // There is no page picture to turn on a prop tab, so the arrow must leave the table as it is.
    help->onClickArrow(+1);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK}) << "on a prop tab an arrow only clicks";
    EXPECT_EQ(propTable(help), table);

    // Takes the table out of the content, so the pointer from above isn't used after this.
    help->getLeftTabs()->select(0, true);
    EXPECT_EQ(propTable(help), nullptr);
    ASSERT_NE(picture(help), nullptr);
    EXPECT_EQ(help->getPage(), 0) << "back on the help tab the pages start again";
    EXPECT_EQ(currentDot(help), dot(help, 0));
}

// Covers the three states of a row in one table: the effect plays, its file is missing, or no
// record has its id.
TEST_F(SceneDialogHelpTest, PropRowsWithAnEffectWithoutItsFileAndWithoutARecord)
{
    writeParticle("fx_ok");
    // Two records name the same missing file, which lets the log check below tell one report per
    // file from one per row.
    seedEffects({{601, "fx_ok", 1}, {602, "fx_gone", 0}, {603, "fx_gone", 0}});
    // Id 699 is in no effect record.
    seedProps({{1, 1, 601}, {2, 1, 602}, {3, 1, 603}, {4, 1, 699}});
    SceneDialogHelp* help = open();
    // Has to exist before the tab is selected, because the rows are built then and the missing
    // file is reported at that point.
    testsupport::LogCapture logs;
    help->getLeftTabs()->select(1, true);
    engine::TableView* table = propTable(help);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getCellCount(), 4);

    // The row with its effect: on the background, left of the text area, moved by its anchor.
    const Row shown = row(help->tableCellAtIndex(table, 0));
    ASSERT_NE(shown.area, nullptr);
    ASSERT_NE(shown.effect, nullptr);
    EXPECT_EQ(shown.background->getContentSize(), engine::Size(1040, 310));
    EXPECT_EQ(shown.area->getContentSize(), engine::Size(416, 290));
    // From the row's right edge, 1040 - 20 - 208 = 812, and half the row's height, 155.
    EXPECT_EQ(shown.area->getPosition(), engine::Vec2(812, 155));
    EXPECT_FLOAT_EQ(shown.effect->getScale(), 1.5f);
    // Without an anchor the effect would be at 406 - 104 = 302. Anchor 1 moves it left by half its
    // length of 100, scaled by 1.5, so 75, which gives 227.
    EXPECT_EQ(shown.effect->getPosition(), engine::Vec2(812 / 2.0f - 416 / 4.0f - 50 * 1.5f, 155));
    EXPECT_EQ(shown.effect->getPositionType(), EmitterPositionType::RELATIVE);
    EXPECT_EQ(shown.area->getChildrenCount(), 4u) << "divider, icon, name and text";

    // The effect file can't be loaded: the row keeps its icon and texts, and one line says so.
    for (int index : {1, 2}) {
        const Row missing = row(help->tableCellAtIndex(table, index));
        ASSERT_NE(missing.area, nullptr);
        EXPECT_EQ(missing.effect, nullptr);
        EXPECT_EQ(missing.area->getChildrenCount(), 4u);
    }
    // Two rows lack the file and both are built again by the calls above, yet the log has a single
    // line.
    EXPECT_EQ(logs.count("SceneDialogHelp: no particle effect fx_gone"), 1);

    // No effect record: background, text area and divider only.
    const Row bare = row(help->tableCellAtIndex(table, 3));
    ASSERT_NE(bare.area, nullptr);
    EXPECT_EQ(bare.effect, nullptr);
    // Only the divider is left on the area; icon, name and text need the record.
    EXPECT_EQ(bare.area->getChildrenCount(), 1u);
}

// All three props share one effect, so a difference in scale can only come from the type.
TEST_F(SceneDialogHelpTest, EffectScaleByPropType)
{
    writeParticle("fx_ok");
    seedEffects({{601, "fx_ok", 0}});
    seedProps({{1, 1, 601}, {2, 2, 601}, {3, 3, 601}});
    SceneDialogHelp* help = open();
    // The first number serves both as the prop type and as the index of its tab, since tab 0 is
    // the help.
    const std::pair<int, float> cases[] = {{1, 1.5f}, {2, 1.0f}, {3, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "prop type " << c.first);
        help->getLeftTabs()->select(c.first, true);
        const Row r = row(help->tableCellAtIndex(propTable(help), 0));
        ASSERT_NE(r.effect, nullptr);
        EXPECT_FLOAT_EQ(r.effect->getScale(), c.second);
        // 406 - 104 = 302 for all three types, so the scale doesn't move an effect that has no
        // anchor.
        EXPECT_EQ(r.effect->getPosition(), engine::Vec2(812 / 2.0f - 416 / 4.0f, 155)) << "anchor 0 moves nothing";
    }
}

TEST_F(SceneDialogHelpTest, TipPointerAndBubbleBySide)
{
    const engine::Size bubble(260, 95);
    // The pointer's height, of which half, 12, enters all the sums below.
    const float h = 24;
    struct Case {
        int direction;
        engine::Vec2 pointer;
        float rotation;
        bool flipped;
        engine::Vec2 bubble;
    };
    // The pointer's centre goes half its height away from the point and 15 back. For direction 0
    // that is 200 - 12 + 15 = 203, and the bubble follows at 203 - 12 - 47.5 + 19 = 162.5.
    // Direction 1 mirrors this upwards. Directions 2 and 3 do the same along x, with half the
    // bubble's width, 130, and an overlap of 20: 97 + 12 + 130 - 20 = 219. The sideways pointers
    // are turned by 90 degrees and not flipped.
    const Case cases[] = {
        {0, {100, 200 - 12 + 15}, 0, true, {100, 203 - 12 - 47.5f + 19}},
        {1, {100, 200 + 12 - 15}, 0, false, {100, 197 + 12 + 47.5f - 19}},
        {2, {100 + 12 - 15, 200}, 90, false, {97 + 12 + 130 - 20, 200}},
        {3, {100 - 12 + 15, 200}, -90, false, {103 - 12 - 130 + 20, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        // Of the tip's values only the direction changes between cases; the point stays at 100,
        // 200.
        const auto p = SceneDialogHelp::placeTip({100, 200, 324, c.direction, 200}, h, bubble);
        EXPECT_EQ(p.pointer, c.pointer);
        EXPECT_EQ(p.pointerRotation, c.rotation);
        EXPECT_EQ(p.pointerFlippedY, c.flipped);
        EXPECT_EQ(p.bubble, c.bubble);
    }
    EXPECT_EQ(SceneDialogHelp::pageTips(0).size(), 6u);
    EXPECT_EQ(SceneDialogHelp::pageTips(1).size(), 3u);
    EXPECT_EQ(SceneDialogHelp::pageTips(2).size(), 4u);
    // One past the last page gives an empty list and no error.
    EXPECT_TRUE(SceneDialogHelp::pageTips(3).empty());
}

TEST_F(SceneDialogHelpTest, BackKeyClicksBackButtonClosesWithItsSoundAndOnlyTheGuideCallsBack)
{
    struct Case {
        bool guide;
        bool backKey;
        int sound;
        int calls;
    };
    // The way of closing decides the sound and the guide flag decides the callback. All four pairs
    // are listed to show that neither affects the other.
    const Case cases[] = {{false, true, SOUND_CLICK, 0},
                          {false, false, SOUND_CLOSE, 0},
                          {true, true, SOUND_CLICK, 1},
                          {true, false, SOUND_CLOSE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.guide ? "guide, " : "normal, ") << (c.backKey ? "back key" : "button"));
        int calls = 0;
        int deleted = 0;
        // The counters are declared inside the loop and start at 0 for each case. The dialog takes
        // over the delegate.
        SceneDialogHelp* help = open(c.guide, new CountingDelegate(&calls, &deleted));
        ASSERT_NE(help, nullptr);
        // In the guide it must still be alive here, because it is called on closing.
        EXPECT_EQ(deleted, c.guide ? 0 : 1) << "outside the guide the callback is dropped at once";
        // The guide may show itself as either of two node types, and one of them is enough.
        bool guideShown = false;
        for (engine::Node* child : help->getChildren())
            guideShown = guideShown || dynamic_cast<GuideTip*>(child) || dynamic_cast<GuideNode*>(child);
        EXPECT_EQ(guideShown, c.guide);
        // Drops what was played while opening, so that the check below sees the closing sound
        // alone.
        takeSounds();
        if (c.backKey)
            backKey();
        else
            help->getFrame()->getBackButton()->activate();
        // Closing takes effect over the following frames, so they must run before the layer and
        // the counters are read.
        settle();
        EXPECT_EQ(takeSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_HELP), nullptr);
        EXPECT_EQ(calls, c.calls);
        // Deleted once in every case: on opening outside the guide, and by the end of closing
        // within it. A 2 would mean that a copy was made or the delegate freed twice.
        EXPECT_EQ(deleted, 1);
    }
}

}  // namespace
