// The ranking of one sprite: rows copied from the reply, the own row, the two lines of stars.
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "dialog/rank/DialogMasteryRank.h"
#include "engine/render/Label.h"
#include "engine/ui/TableView.h"
#include "msg_rank.pb.h"
#include "scene/SceneUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how the ranking is filled from its two kinds of reply, one for mastery and one for stars.
// The reply type passed to create decides which kind the dialog shows. Entries go through refresh
// into row records, which the table counts and the own row points to, while a reply without an own
// entry gives a line of text instead. Star rows are also built directly, without a dialog, to
// measure where their stars land.
class DialogMasteryRankTest : public DialogTest {
protected:
    // The notice for a missing entry is a row whose single child is a label. A row with more
    // children is a real entry and gives an empty string, so it cannot be mistaken for the notice.
    static std::string ownText(DialogMasteryRank* dialog)
    {
        engine::Node* row = dialog->getOwnNode()->getChildren().at(0);
        if (row->getChildrenCount() != 1) return std::string();
        auto* label = dynamic_cast<engine::Label*>(row->getChildren()[0]);
        return label ? label->getString() : std::string();
    }
};

TEST(MasteryRankRows, RefreshResetsWhatTheEntryLeavesOut)
{
    qv::obj_spirite_rank_info full;
    full.set_rank(3);
    full.set_spiriteid(1001);
    full.set_userid(7);
    full.set_name("Iron Owl");
    full.set_grade(5);
    full.set_star(4);
    full.set_mastery(900);
    QuorGameObjMasteryRankInfo row;
    row.refresh(full);
    EXPECT_EQ(row.mastery, 900);
    qv::obj_spirite_rank_info bare;
    bare.set_rank(1);
    // The same record is refreshed a second time with just a rank. Fields missing from the message
    // have to fall back to 0 or an empty name, or a reused row would go on showing the previous
    // player's values.
    row.refresh(bare);
    EXPECT_EQ(row.rank, 1);
    EXPECT_EQ(row.spiriteid, 0);
    EXPECT_EQ(row.userid, 0);
    EXPECT_EQ(row.name, "");
    EXPECT_EQ(row.grade, 0);
    EXPECT_EQ(row.star, 0);
    EXPECT_EQ(row.mastery, 0);

    qv::obj_star_rank_info star;
    star.set_rank(2);
    star.set_name("Red Kite");
    star.set_star(6);
    QuorGameObjStarRankInfo srow;
    srow.refresh(star);
    EXPECT_EQ(srow.star, 6);
    qv::obj_star_rank_info starBare;
    starBare.set_rank(0);
    // The star record follows the same rule: the 6 stars and the name of the first refresh must
    // not survive the second.
    srow.refresh(starBare);
    EXPECT_EQ(srow.star, 0);
    EXPECT_EQ(srow.name, "");
}

TEST_F(DialogMasteryRankTest, MasteryRowsAndTheOwnRow)
{
    qv::rsp_spirite_rank reply;
    reply.set_userid(10001);
    for (int i = 0; i < 3; ++i) {
        qv::obj_spirite_rank_info* e = reply.add_rank();
        e->set_rank(i);
        e->set_mastery(1000 - i);
    }
    // Asking for the mutable message is what makes the own entry present in the reply; with the
    // field untouched the dialog would have no own record.
    reply.mutable_selfrank()->set_rank(9);
    DialogMasteryRank* dialog = DialogMasteryRank::create(reply);
    ASSERT_NE(dialog, nullptr);
    GameComm::addDialogSceneToMainLayer(dialog);
    EXPECT_FALSE(dialog->isStar());
    // The own row stands outside the table, so the three entries give three cells and not four.
    EXPECT_EQ(dialog->getTable()->getCellCount(), 3);
    ASSERT_NE(dialog->getOwnMastery(), nullptr);
    EXPECT_EQ(dialog->getOwnMastery()->rank, 9);
    EXPECT_EQ(dialog->getHeaderNode()->getChildrenCount(), 6u);
    // The row keeps a pointer to the dialog's own record and not a copy, so that record has to
    // live as long as the row.
    EXPECT_EQ(dialog->getOwnNode()->getChildren().at(0)->getUserData(), dialog->getOwnMastery());
}

TEST_F(DialogMasteryRankTest, EmptyStarRankingWithoutOwnRow)
{
    // Neither entries nor an own entry are set. The header still has its six children, and the own
    // row holds the notice.
    qv::rsp_spirite_star_rank reply;
    reply.set_userid(10001);
    DialogMasteryRank* dialog = DialogMasteryRank::create(reply);
    ASSERT_NE(dialog, nullptr);
    GameComm::addDialogSceneToMainLayer(dialog);
    EXPECT_EQ(dialog->getTable()->getCellCount(), 0) << "only the header and the own row";
    EXPECT_EQ(dialog->getHeaderNode()->getChildrenCount(), 6u);
    EXPECT_EQ(dialog->getOwnStar(), nullptr);
    EXPECT_EQ(ownText(dialog), SceneUtil::str(TEXT_RANK_NO_ENTRY));

    // The extra reference keeps the dialog alive through closing and settle, so that its parent
    // can still be read. It is given back at the end.
    dialog->retain();
    dialog->onClickClose();
    settle();
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(DialogMasteryRankTest, StarLinesByCount)
{
    struct Case {
        int stars;
        std::vector<float> upper;  // x of the stars above the middle (or of the only line)
        std::vector<float> lower;
    };
    // Stars stand 30 apart and each line is centred on x 670 by its own count. Seven stars fill
    // the upper line with five and leave two below, at 670 - 15 and 670 + 15.
    const Case cases[] = {
        {0, {}, {}},
        {3, {640, 670, 700}, {}},
        {5, {610, 640, 670, 700, 730}, {}},
        {7, {610, 640, 670, 700, 730}, {655, 685}},
        // Two full lines are all the row holds: a higher count shows them.
        {12, {610, 640, 670, 700, 730}, {610, 640, 670, 700, 730}},
        {200000, {610, 640, 670, 700, 730}, {610, 640, 670, 700, 730}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        QuorGameObjStarRankInfo row;
        row.star = c.stars;
        engine::Node* node = DialogMasteryRank::createStarItem(1000, &row);
        std::vector<float> upper, lower;
        for (engine::Node* child : node->getChildren()) {
            if (child->getName() != "star") continue;
            // Height tells the lines apart only from six stars on, with y 30 as the border. Up to
            // five there is a single line, which counts as the upper one wherever it stands.
            if (c.stars > 5 && child->getPositionY() < 30)
                lower.push_back(child->getPositionX());
            else
                upper.push_back(child->getPositionX());
        }
        // Sorting makes the comparison independent of the order in which the stars were added to
        // the row.
        std::sort(upper.begin(), upper.end());
        std::sort(lower.begin(), lower.end());
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(lower, c.lower);
        // The two vectors already hold each child named "star", so this allows at most eight other
        // children. At 200000 stars it would catch nodes made for the surplus and left in the row
        // under another name.
        EXPECT_LE(node->getChildrenCount(), upper.size() + lower.size() + 8) << "no stars beyond those drawn";
    }
}

}  // namespace
