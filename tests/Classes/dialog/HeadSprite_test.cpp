// The one head-picture rule: a head's own frame when it is loaded, else "head1001.png"; and the head
// choice, which drew nothing for a head without a picture, following it.
#include "dialog/HeadSprite.h"

#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"
#include "tests/Classes/dialog/profile/ProfileSeed.h"

#include "dialog/profile/DialogChoseHead.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/MenuItem.h"

#include <string>

namespace {

// Builds a table of three heads with pictures loaded for two of them, then asks what is shown for
// a given head. The first test goes through the HeadSprite helpers and the second through the
// head-choice dialog, both on the same seeded data. Expected frames are fetched from the sprite
// frame cache by name, so a test compares the frame on show with the cached one and needs no
// drawing.
class HeadSpriteTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the seeding below writes into its directory
        // and its fresh managers.
        DialogTest::SetUp();
        mailseed::texts(dir.path());
        // Heads 1001 to 1003 in the table; only the first two have a picture loaded.
        m_texture = new engine::Texture2D();
        for (const char* name : {"head1001.png", "head1002.png"})
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(m_texture, engine::Rect(0, 0, 100, 100)), name);
        profileseed::profile("Fox", 1002);
        profileseed::heads(3, {1001, 1002, 1003});
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        // new gave the test one reference. It is returned after the base tear-down, so the texture
        // outlives the scene that may still show frames cut from it.
        m_texture->release();
    }
    static engine::SpriteFrame* frame(const char* name)
    {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    engine::Texture2D* m_texture = nullptr;
};

TEST_F(HeadSpriteTest, AHeadWithoutALoadedPictureFallsBackToTheFirstHead)
{
    struct Case {
        const char* what;
        int iconId;
        const char* shown;
    };
    const Case cases[] = {
        {"its own picture", 1002, "head1002.png"},
        {"a record whose picture is not loaded", 1003, HeadSprite::FALLBACK},
        {"no record at all", 4242, HeadSprite::FALLBACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name, the frame and the finished sprite must agree for one id, so a rule changed in
        // one of the three helpers alone fails here.
        EXPECT_STREQ(HeadSprite::frameNameFor(c.iconId), c.shown);
        EXPECT_EQ(HeadSprite::frameFor(c.iconId), frame(c.shown));
        EXPECT_TRUE(HeadSprite::create(c.iconId)->isFrameDisplayed(frame(c.shown)));
    }
    EXPECT_STREQ(HeadSprite::frameNameOr(""), HeadSprite::FALLBACK);
}

TEST_F(HeadSpriteTest, TheHeadChoiceShowsTheFallbackForAHeadWithoutAPicture)
{
    DialogChoseHead* heads = DialogChoseHead::create();
    ASSERT_NE(heads, nullptr);
    GameComm::addDialogSceneToMainLayer(heads);
    // A cell holds its frame, which holds the head's picture.
    auto picture = [&](int cell) -> engine::Sprite* {
        engine::Node* item = heads->getCell(cell);
        // The guards turn a missing child into a null result, which the assertions below report,
        // where indexing an empty child list would crash.
        if (!item || item->getChildren().empty() || item->getChildren()[0]->getChildren().empty()) return nullptr;
        return dynamic_cast<engine::Sprite*>(item->getChildren()[0]->getChildren()[0]);
    };
    ASSERT_NE(picture(1), nullptr);
    EXPECT_TRUE(picture(1)->isFrameDisplayed(frame("head1002.png")));
    // Cells follow the table from 0, so cell 2 is head 1003, the one without a picture.
    ASSERT_NE(picture(2), nullptr);
    EXPECT_TRUE(picture(2)->isFrameDisplayed(frame("head1001.png"))) << "not an empty sprite";
}

}  // namespace
