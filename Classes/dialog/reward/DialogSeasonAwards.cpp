// The season-end sequence: its band, the two grade screens and the steps.
#include "dialog/reward/DialogSeasonAwards.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "data/GameGradingManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjItem.h"
#include "dialog/LobbyIds.h"
#include "dialog/reward/DialogShowAwards.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// Plays a timed sequence driven by one step counter. initItem builds a fixed band picture and
// three empty areas, then showOld fills them; after that, onNext advances the sequence, called by
// the timer or by a tap. showGrade empties and refills the areas for each screen and starts the
// timer again. Step 0 is the old grade, step 1 the new one, and step 2 hands the awards to the
// rewards list and closes. Grades and stars are read from PlayerSeasonManager as each screen is
// drawn, so its season fields must be filled before the dialog is created.
constexpr const char* kSheet = "res/fight_res";
constexpr int kSingleStarType = 5;  // grades shown with one star and a count

}  // namespace

DialogSeasonAwards* DialogSeasonAwards::create()
{
    return engine::createAutoreleased<DialogSeasonAwards>();
}

// If grades 1, 2 and 3 have 3, 3 and 4 stars, newGrade 3 with newStar 2 gives 3 + 3 + 2 = 8. A
// newGrade of 1 or less returns newStar alone.
int DialogSeasonAwards::seasonStarTotal(int newGrade, int newStar)
{
    // The table's own rows bound the walk, whatever grade the notice names.
    long long total = newStar;
    GameGradingManager* grades = GameGradingManager::getInstance();
    for (int i = 0; i < grades->getGradeCount(); ++i) {
        const QuorGameObjGrading* grade = grades->getGradingByIndex(i);
        // Rows are chosen by their grade number and not by their place in the table, so the table
        // need not be sorted. A row without a positive star count adds nothing.
        if (grade && grade->grade >= 1 && grade->grade < newGrade && grade->star > 0) total += grade->star;
    }
    // The sum is kept in 64 bits and clamped, so a huge total ends at the int limit instead of
    // wrapping.
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

bool DialogSeasonAwards::initItem()
{
    useSheet(kSheet);
    if (!initModal(255, BackKey::PassThrough)) return false;
    const engine::Size win = getContentSize();

    // The band: two halves of one picture, the right one mirrored, across the window.
    engine::Sprite* left = SceneUtil::frameSprite("fight_rlt_6.png");
    const engine::Size picture = left->getContentSize();
    // Stretches each half to half the window: a 480 point picture in a 1280 point window gets 640
    // / 480 = 1.33. The height keeps its scale, and a picture without width gets 1 instead of a
    // division by zero.
    const float scaleX = picture.width > 0 ? win.width / 2 / picture.width : 1;
    const engine::Size band(win.width, picture.height);
    engine::Node* bandNode = engine::Node::create();
    bandNode->setContentSize(band);
    bandNode->setPosition(0, 0.35f * win.height);
    addChild(bandNode);
    left->setScaleX(scaleX);
    left->setPosition(band.width / 4, band.height / 2);
    bandNode->addChild(left);
    engine::Sprite* right = SceneUtil::frameSprite("fight_rlt_6.png");
    right->setScaleX(scaleX);
    right->setFlippedX(true);
    right->setPosition(band.width * 3 / 4, band.height / 2);
    bandNode->addChild(right);

    // A second node with the band's size and place holds the badge, plate and stars. showGrade can
    // empty it between screens while the band picture in bandNode stays.
    m_bandArea = engine::Node::create();
    m_bandArea->setContentSize(band);
    m_bandArea->setPosition(bandNode->getPosition());
    addChild(m_bandArea, 1);
    // The top area takes what the band leaves: in a 720 point high window a 200 point band runs
    // from 252 to 452, and the area above it is 268 high.
    const float bandTop = 0.35f * win.height + band.height;
    m_top = engine::Node::create();
    m_top->setContentSize(engine::Size(win.width, win.height - bandTop));
    m_top->setPosition(0, bandTop);
    addChild(m_top, 1);
    m_bottom = engine::Node::create();
    m_bottom->setContentSize(engine::Size(win.width, 0.35f * win.height));
    m_bottom->setPosition(0, 0);
    addChild(m_bottom, 1);

    // Comes last because showGrade clears and fills all three areas.
    showOld();
    return true;
}

void DialogSeasonAwards::showOld()
{
    PlayerSeasonManager* season = PlayerSeasonManager::getInstance();
    showGrade(0, season->oldGrade, season->oldStar);
}

// showGrade sets the step to 1 itself, so the counter is also right when this is called without
// onNext.
void DialogSeasonAwards::showNew()
{
    GameFlowLinks::playEffect(SOUND_STAR_UP);
    PlayerSeasonManager* season = PlayerSeasonManager::getInstance();
    showGrade(1, season->newGrade, season->newStar);
}

void DialogSeasonAwards::showGrade(int step, int gradeId, int stars)
{
    m_step = step;
    // Cancels the previous screen's wait. Without this, a tap after 3 seconds would leave the old
    // timer to fire 2 seconds into the next screen and cut it short.
    stopAllActions();
    for (engine::Node* area : {m_top, m_bandArea, m_bottom}) area->removeAllChildrenWithCleanup(true);
    const QuorGameObjGrading* grade = GameGradingManager::getInstance()->getGradingById(gradeId);
    // A grade the table does not know keeps its screen without stars, badge or plate.
    if (!grade) engine::log("DialogSeasonAwards: no grade %d", gradeId);
    // Stays empty for an unknown grade, so the summary lines can still be printed.
    const std::string name = grade ? grade->name : std::string();

    engine::Label* title =
        SceneUtil::label(SceneUtil::str(step == 0 ? TEXT_SEASON_OLD_TITLE : TEXT_SEASON_NEW_TITLE), 40);
    title->setPosition(m_top->getContentSize().width / 2, m_top->getContentSize().height / 2);
    m_top->addChild(title);

    const engine::Size band = m_bandArea->getContentSize();
    if (grade) {
        drawStars(*grade, stars);
        engine::Sprite* badge = SceneUtil::frameSprite(grade->icon + ".png");
        badge->setName(BADGE);
        badge->setPosition(band.width / 2, band.height / 2);
        m_bandArea->addChild(badge);
        engine::Sprite* plate = SceneUtil::frameSprite("fight_rlt_0.png");
        plate->setName(PLATE);
        plate->setPosition(band.width / 2, plate->getContentSize().height / 2 + 20);
        m_bandArea->addChild(plate);
        engine::Label* plateName = SceneUtil::label(name, 32);
        plateName->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(plateName);
    }

    char text[512];
    const engine::Size bottom = m_bottom->getContentSize();
    if (step == 0) {
        PlayerSeasonManager* season = PlayerSeasonManager::getInstance();
        std::snprintf(text, sizeof text, "%s %s ,%s %d", SceneUtil::str(TEXT_SEASON_OLD_SUMMARY), name.c_str(),
                      SceneUtil::str(TEXT_SEASON_OLD_SUMMARY_STARS),
                      seasonStarTotal(season->newGrade, season->newStar));
        engine::Label* summary = SceneUtil::label(text, 34);
        summary->setPosition(bottom.width / 2, bottom.height / 2);
        m_bottom->addChild(summary);
        engine::Sprite* star = SceneUtil::frameSprite("fight_rlt_8.png");
        // The summary is centred, so half its width plus half the star's width puts the star right
        // against the end of the text.
        star->setPosition(summary->getPositionX() + summary->getContentSize().width / 2 +
                              star->getContentSize().width / 2,
                          summary->getPositionY());
        m_bottom->addChild(star);
    } else {
        std::snprintf(text, sizeof text, "%s %s", SceneUtil::str(TEXT_SEASON_NEW_SUMMARY), name.c_str());
        engine::Label* summary = SceneUtil::label(text, 34);
        summary->setPosition(bottom.width / 2, bottom.height / 2);
        m_bottom->addChild(summary);
    }

    // The wait runs on the dialog itself, which is why stopAllActions in showGrade and onNext
    // cancels it.
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(STEP_SECONDS), engine::CallFunc::create([this] { onNext(); })});
    wait->setTag(STEP_ACTION_TAG);
    runAction(wait);
}

void DialogSeasonAwards::drawStars(const QuorGameObjGrading& grade, int stars)
{
    const engine::Size band = m_bandArea->getContentSize();
    if (grade.type == kSingleStarType) {
        engine::Sprite* star = SceneUtil::frameSprite("fight_rlt_8.png");
        star->setName(STAR);
        star->setPosition(band.width / 2, band.height);
        m_bandArea->addChild(star);
        char text[32];
        std::snprintf(text, sizeof text, "%dx", stars);
        engine::Label* count = SceneUtil::label(text, 28);
        count->setName(STAR_COUNT);
        count->setTextColor(engine::Color4B(255, 255, 255, 255));
        // With the star's centre at 640, a star width of 60 and a count 40 wide, the star's left
        // edge is 610 and the count's centre 610 - 2 - 20 = 588.
        const float starLeft = star->getPositionX() - star->getContentSize().width / 2;
        count->setPosition(starLeft - 2 - count->getContentSize().width / 2, star->getPositionY());
        m_bandArea->addChild(count);
        return;
    }
    // Slots 100 points apart: no more than the band's width holds, whatever the table says.
    const int slots = std::clamp(grade.star, 0, static_cast<int>(band.width / 100));
    for (int i = 0; i < slots; ++i) {
        engine::Sprite* slot = SceneUtil::frameSprite("fight_rlt_9.png");
        slot->setName(STAR_SLOT);
        // Centres the row on the band: 3 slots on a 1280 point band stand at 640 - 150 + 50 = 540,
        // then 640 and 740.
        slot->setPosition(band.width / 2 - 50.0f * slots + 50 + 100 * i, band.height);
        m_bandArea->addChild(slot);
        // Slots fill from the left. Stars beyond the last slot are not drawn, and a count of zero
        // leaves the row empty.
        if (i < stars) {
            engine::Sprite* star = SceneUtil::frameSprite("fight_rlt_8.png");
            star->setName(STAR);
            star->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
            slot->addChild(star);
        }
    }
}

void DialogSeasonAwards::onNext()
{
    // The step stays at 2 once the end is reached, so a further tap cannot open a second rewards
    // list.
    if (m_step >= 2) return;
    ++m_step;
    if (m_step == 1) {
        showNew();
        return;
    }
    // No showGrade follows the last step, so a wait still pending after a tap is stopped here.
    stopAllActions();
    const QuorGameObjItemList& awards = PlayerSeasonManager::getInstance()->awards;
    if (awards.size() > 0) {
        std::vector<QuorGameObjItem*> items;
        for (int i = 0; i < awards.size(); ++i) items.push_back(awards.at(i));
        // The list goes to the main layer and not into this dialog, which closes right after.
        // Without awards the sequence just closes.
        if (DialogShowAwards* list = DialogShowAwards::create(items)) GameComm::addDialogSceneToMainLayer(list);
    }
    close();
}
