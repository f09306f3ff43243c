// The profile: its layout, its buttons, the replies it follows and its red dots.
#include "dialog/profile/SceneDialogRole.h"

#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogWaiting.h"
#include "Widget/WidgetRichText.h"
#include "app/GameFlowLinks.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameUser.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjHead.h"
#include "data/QuorGameObjUser.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "dialog/profile/DialogBoxInfo.h"
#include "dialog/profile/DialogChoseHead.h"
#include "dialog/profile/DialogChoseName.h"
#include "particle/ParticleEffect.h"
#include "scene/AccountSwitch.h"
#include "scene/SceneUtil.h"

#include "msg_head.pb.h"
#include "msg_quorhall.pb.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Builds the profile panel once, in initItem, from the user record that GameUser holds, then
// changes only what a server reply or the frame tick touches. The constructor subscribes to the
// nickname and head replies, and initItem creates the frame, the tagged buttons and three columns
// filled by the build methods. Button presses meet in onMenuCallBack, which picks the action by
// tag and opens the matching dialog. A new nickname comes back through onChoseNameBack, goes out
// as a request and reaches the label only when onRspChangeNick runs. The red dots are not driven
// by events: update works them out again on each tick.
const engine::Color4B kBlue(13, 113, 160, 255);
const engine::Color4B kGreen(47, 143, 3, 255);

// Gives callers a record they can read without a null check: while there is no user data, it is a
// default-constructed one. The result is read-only, so onRspChangeHead fetches the real pointer
// itself to write the icon.
const QuorGameObjUser& ownProfile()
{
    // Static, because the function returns a reference that must outlive the call.
    static const QuorGameObjUser none;
    const QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata();
    return own ? *own : none;
}

engine::Label* label(const std::string& text, float size, const engine::Color4B& colour)
{
    engine::Label* l = SceneUtil::label(text, size);
    l->setTextColor(colour);
    return l;
}

engine::NineSliceSprite* nineSlice(const char* frame, const engine::Rect& caps, const engine::Size& size)
{
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, caps);
    sprite->setContentSize(size);
    return sprite;
}

}  // namespace

// Nickname "12345" with user id 12345 gives true, while "12345a" fails because parsing stops
// before the end. Leading zeros do not matter, so "00123" matches id 123.
bool SceneDialogRole::nicknameNeverChosen(const QuorGameObjUser& profile)
{
    const char* text = profile.nickname.c_str();
    // strtol would skip leading blanks and accept a sign, so " 123" or "+123" could pass for an
    // id. Requiring a digit first rules these out, and also the empty nickname.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value from an
    // earlier call would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && value == profile.userid;
}

// Both handlers are bound to this object, so each subscription is paired with a removal when the
// dialog is destroyed. Without that, a late reply would call into a dead dialog.
SceneDialogRole::SceneDialogRole()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    auto* nick = MakeDelegate(this, &SceneDialogRole::onRspChangeNick);
    user->appendChangeNickNotify(nick);
    onDestroy([nick] {
        // The manager may already be gone when the dialog is destroyed, so it is looked up again
        // here and a null result skips the removal.
        if (GameManager* hub = GameManager::peekInstance()) hub->getGameUser()->removeChangeNickNotify(nick);
    });
    listenTo(&GameHeadManager::appendChangeHeadDelegate, &GameHeadManager::removeChangeHeadDelegate,
             MakeDelegate(this, &SceneDialogRole::onRspChangeHead));
}

SceneDialogRole* SceneDialogRole::create()
{
    return engine::createAutoreleased<SceneDialogRole>();
}

// Builds from back to front: background, frame, menu, inner panel, columns. Returns false before
// anything is added if the modal base cannot be set up.
bool SceneDialogRole::initItem()
{
    if (!initModal(-1, BackKey::CloseWithClick)) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    engine::Sprite* background = engine::Sprite::create("res/main_bg1.jpg");
    // If the picture cannot be loaded, an empty sprite takes its place, so the positioning and the
    // effect call below still have a node to work on.
    if (!background) background = engine::Sprite::create();
    background->setPosition(centre);
    addChild(background);
    GameComm::createUIEffect(background);

    const engine::Size fs(win.width * 0.84f, win.height * 0.91f);
    engine::NineSliceSprite* frame = nineSlice("new_dialogbg.png", engine::Rect(90, 188, 1, 1), fs);
    frame->setPosition(centre);
    addChild(frame);
    m_frame = frame;
    engine::Sprite* bar = SceneUtil::frameSprite("comm_img_8.png");
    bar->setPosition(fs.width / 2, fs.height - 15 - bar->getContentSize().height / 2);
    frame->addChild(bar);
    engine::Sprite* title = SceneUtil::frameSprite("main_img_11.png");
    title->setPosition(fs.width / 2, fs.height - 30.5f);
    frame->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(fs);
    menu->setPosition(0, 0);
    // Order 1 keeps the buttons above the inner panel, which is added to the same frame later and
    // at the default order.
    frame->addChild(menu, 1);
    m_menu = menu;
    // The close button and the three action buttons share this handler, so each needs its tag set:
    // onMenuCallBack has nothing else to tell them apart.
    auto press = [this](engine::Node* sender) { onMenuCallBack(sender); };
    engine::MenuItem* close = SceneUtil::scaleButton("comm_img_3.png", press);
    close->setTag(TAG_CLOSE);
    close->setPosition(fs.width - 20 - close->getContentSize().width / 2, fs.height - 30.5f);
    menu->addChild(close);

    const engine::Size is(win.width * 0.79f, win.height * 0.71f);
    engine::NineSliceSprite* inner = nineSlice("comm_img_4.png", engine::Rect(50, 50, 4, 4), is);
    inner->setPosition(fs.width / 2, fs.height / 2 - 25.5f);
    frame->addChild(inner);
    m_inner = inner;

    // The three actions in a row, spread over the inner panel's width.
    const int tags[] = {TAG_CHANGE_ACCOUNT, TAG_CHANGE_NICK, TAG_CHANGE_HEAD};
    const int texts[] = {TEXT_CHANGE_ACCOUNT, TEXT_CHANGE_NICK, TEXT_CHANGE_HEAD};
    const float innerBottom = inner->getPositionY() - is.height / 2;
    for (int k = 0; k < 3; ++k) {
        engine::MenuItem* button = SceneUtil::scaleButton("comm_img_1.png", press,
                                                          SceneUtil::buttonLabel(SceneUtil::str(texts[k]), 30, kGreen));
        const engine::Size bs = button->getContentSize();
        // Three buttons leave four equal gaps. With an inner width of 1000 and buttons 220 wide,
        // the gap is (1000 - 660) / 4 = 85 and the centres fall at x 195, 500 and 805 in the
        // menu's coordinates.
        const float gap = (is.width - 3 * bs.width) / 4;
        button->setTag(tags[k]);
        // Subtracting half the height puts the button's top edge 95 above the bottom of the inner
        // panel, whatever the height of the button picture.
        button->setPosition(gap + bs.width / 2 + k * (gap + bs.width), innerBottom + 95 - bs.height / 2);
        menu->addChild(button);
    }
    // Only the yes or no answer matters here; the two texts are not read afterwards. On yes, the
    // account button is hidden rather than left out, so getButton still finds it.
    char cls[256] = {}, method[256] = {};
    if (ChargeHelperAndroid::needLogin3rdAccont(cls, sizeof(cls), method, sizeof(method)))
        getButton(TAG_CHANGE_ACCOUNT)->setVisible(false);

    // Three columns: the player, the counters, the reward boxes.
    const float o = (is.width - 68) / 3, ch = is.height - 129, cy = is.height / 2 + 47.5f;
    const char* frames[] = {"comm_img_7.png", "comm_img_6.png", "comm_img_6.png"};
    const engine::Rect caps[] = {engine::Rect(135, 70, 10, 10), engine::Rect(170, 80, 10, 10),
                                 engine::Rect(170, 80, 10, 10)};
    // The 68 taken off the width is four margins of 17. With an inner width of 968 each column is
    // 300 wide, the centres are 167, 484 and 801, and the last column ends at 951, 17 short of the
    // edge.
    const float xs[] = {o / 2 + 17, 3 * o / 2 + 34, 5 * o / 2 + 51};
    for (int k = 0; k < 3; ++k) {
        engine::NineSliceSprite* column = nineSlice(frames[k], caps[k], engine::Size(o, ch));
        column->setPosition(xs[k], cy);
        inner->addChild(column);
        m_columns[k] = column;
    }
    const QuorGameObjUser& own = ownProfile();
    buildLeftColumn(m_columns[0], own);
    buildMiddleColumn(m_columns[1], own);
    buildRightColumn(m_columns[2], own);
    // Comes last because update uses the nickname and head buttons without checking that they
    // exist.
    scheduleUpdate();
    return true;
}

// Stacks the head, nickname and id downwards from a fixed height, and puts the grade strip at the
// bottom. The labels and the head sprite are kept in members so that replies can change them in
// place.
void SceneDialogRole::buildLeftColumn(engine::Node* column, const QuorGameObjUser& own)
{
    const engine::Size cs = column->getContentSize();
    const float u = cs.width;
    engine::Label* header = label(SceneUtil::str(TEXT_LEFT_HEADER), 26, engine::Color4B(192, 96, 0, 255));
    header->setPosition(u / 2, cs.height - 30);
    column->addChild(header);

    engine::Sprite* headFrameSprite = SceneUtil::frameSprite("comm_img_10.png");
    headFrameSprite->setPosition(u / 2, 257);
    column->addChild(headFrameSprite);
    m_headFrame = headFrameSprite;
    const engine::Size hf = headFrameSprite->getContentSize();
    m_head = HeadSprite::create(own.icon);
    m_head->setPosition(hf.width / 2, hf.height / 2);
    headFrameSprite->addChild(m_head);

    m_nickname = label(own.nickname, 26, kBlue);
    // Anchored at the top edge, so the text hangs 12 below the head frame whatever its height.
    m_nickname->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_nickname->setPosition(u / 2, 257 - hf.height / 2 - 12);
    column->addChild(m_nickname);
    m_userId = label(std::string(SceneUtil::str(TEXT_USER_ID)) + ": " + std::to_string(own.userid), 22, kBlue);
    m_userId->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The nickname's height is measured once, here. A later nickname reply changes the text but
    // does not move this label.
    m_userId->setPosition(u / 2, m_nickname->getPositionY() - m_nickname->getContentSize().height - 8);
    column->addChild(m_userId);

    // The two grades in a strip at the bottom, each with its badge above its name.
    engine::NineSliceSprite* strip = nineSlice("comm_img_9.png", engine::Rect(20, 40, 10, 10), engine::Size(u, 109));
    strip->setPosition(u / 2, 109.0f / 2);
    column->addChild(strip);
    const engine::Size ss = strip->getContentSize();
    engine::LayerColor* divider = engine::LayerColor::create(engine::Color4B(166, 216, 237, 255), 2, ss.height);
    divider->setPosition(ss.width / 2 - 1, 0);
    strip->addChild(divider);
    GameGradingManager* grades = GameGradingManager::getInstance();
    // Either lookup may find nothing. The label then shows its caption without a grade name, and
    // no badge is drawn.
    const QuorGameObjGrading* records[] = {grades->getGradingById(own.grading),
                                           grades->getGradingById(own.floggrading)};
    const int names[] = {TEXT_GRADE, TEXT_FLOG_GRADE};
    float badgeHeight = 0;
    for (int k = 0; k < 2; ++k) {
        const std::string gradeName = records[k] ? records[k]->name : std::string();
        engine::Label* l = label(std::string(SceneUtil::str(names[k])) + " " + gradeName, 18, kBlue);
        const float lh = l->getContentSize().height;
        const float lx = k == 0 ? ss.width / 4 : 3 * ss.width / 4, ly = lh / 2 + 10;
        l->setPosition(lx, ly);
        strip->addChild(l);
        (k == 0 ? m_grade : m_flogGrade) = l;
        // Taken from the first label only and reused for the second, so both badges get the same
        // height. In the 109 high strip, a label 22 high has its centre at 21 and its top at 32,
        // which leaves 109 - 32 - 10 = 67.
        if (k == 0) badgeHeight = ss.height - (ly + lh / 2) - 10;
        if (!records[k] || records[k]->icon.empty()) continue;
        engine::Sprite* badge = SceneUtil::frameSprite(records[k]->icon + ".png");
        const float bh = badge->getContentSize().height;
        // Skips the scaling when the picture has no height, which would divide by zero, or when a
        // tall label leaves no room, which would give a negative scale.
        if (bh > 0 && badgeHeight > 0) badge->setScale(badgeHeight / bh);
        // This is the middle between the label's top and the strip's top. With the label 22 high
        // it is 54.5 + 10.5 + 5.5 = 70.5, halfway between 32 and 109.
        badge->setPosition(lx, ss.height / 2 + ly / 2 + lh / 4);
        strip->addChild(badge);
    }
}

void SceneDialogRole::buildMiddleColumn(engine::Node* column, const QuorGameObjUser& own)
{
    const engine::Size cs = column->getContentSize();
    engine::Label* header = label(SceneUtil::str(TEXT_MIDDLE_HEADER), 24, kBlue);
    header->setPosition(cs.width / 2, cs.height - 30);
    column->addChild(header);
    // The top 60 is kept for the header and the rest is split into five rows. A column 460 high
    // gives rows of 80 with centres at 40, 120, 200, 280 and 360.
    const float q = (cs.height - 60) / 5;
    // Listed from the bottom row up, and must stay in step with the captions: row 0 takes text 129
    // and shows teamwin, row 4 takes text 125 and shows normalcnt.
    const int values[] = {own.teamwin, own.normalwin, own.spritecnt, own.teamcnt, own.normalcnt};
    for (int i = 0; i < 5; ++i) {
        const float y = q / 2 + i * q;
        engine::Sprite* plate = SceneUtil::frameSprite("comm_img_11.png");
        plate->setPosition(110, y);
        column->addChild(plate);
        engine::Label* name = label(SceneUtil::str(TEXT_FIRST_COUNTER + 4 - i), 22, kBlue);
        name->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(name);
        engine::Label* value = label(std::to_string(values[i]), 22, kBlue);
        value->setAnchorPoint(engine::Vec2(0, 0.5f));
        value->setPosition(210, y);
        column->addChild(value);
        m_counters[i] = value;
    }
}

// Splits the column into two halves with a line between them, one reward box in each. For a height
// of 460 the line is at 199 and the boxes at 305 and 95. A box whose article is unknown leaves its
// half empty and its member null.
void SceneDialogRole::buildRightColumn(engine::Node* column, const QuorGameObjUser& own)
{
    const engine::Size cs = column->getContentSize();
    engine::Label* header = label(SceneUtil::str(TEXT_RIGHT_HEADER), 24, kBlue);
    header->setPosition(cs.width / 2, cs.height - 30);
    column->addChild(header);
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(cs);
    menu->setPosition(0, 0);
    column->addChild(menu, 1);
    engine::LayerColor* line = engine::LayerColor::create(engine::Color4B(0, 204, 238, 255), cs.width, 2);
    line->setPosition(0, cs.height / 2 - 30 - 1);
    column->addChild(line);
    m_upperBox = buildBox(column, menu, own.end_awardid, TEXT_UPPER_BOX, 3 * cs.height / 4 - 40);
    m_lowerBox = buildBox(column, menu, own.flogend_awardid, TEXT_LOWER_BOX, cs.height / 4 - 20);
}

// Draws the picture and lays a clickable item without a picture of its own over it. The item goes
// into the menu, which sits at (0, 0) in the column, so the picture's position can be reused
// unchanged.
engine::Node* SceneDialogRole::buildBox(engine::Node* column, engine::Node* menu, int articleId, int textId, float y)
{
    QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(articleId);
    if (!article) return nullptr;
    const engine::Size cs = column->getContentSize();
    // The caption is optional: if the widget cannot be created, the picture and its click area are
    // still built.
    if (WidgetRichText* text = WidgetRichText::create(SceneUtil::str(textId), engine::Size(24, 0), 4, SceneUtil::FONT,
                                                      22, engine::Color3B(kBlue.r, kBlue.g, kBlue.b), 1)) {
        text->setPosition(10, y - text->getContentSize().height / 2);
        column->addChild(text);
    }
    engine::Sprite* picture = SceneUtil::frameSprite(article->icon + ".png");
    picture->setPosition(cs.width / 2, y);
    column->addChild(picture);
    // A missing or damaged effect file is skipped (the reader logs it).
    if (ParticleEffect* effect = ParticleEffect::create("particles/box_open_effect.p")) {
        effect->setPosition(picture->getPosition());
        column->addChild(effect, 1);
        effect->start();
    }
    engine::MenuItem* item =
        engine::MenuItem::create([this](engine::Ref* sender) { onClickBox(static_cast<engine::Node*>(sender)); });
    item->setContentSize(picture->getContentSize());
    item->setPosition(picture->getPosition());
    // The item only borrows the article pointer, for onClickBox to read; nothing here frees it.
    item->setUserData(article);
    menu->addChild(item);
    return item;
}

// Null before the menu is built and for a tag that no button carries.
engine::Node* SceneDialogRole::getButton(int tag) const
{
    return m_menu ? m_menu->getChildByTag(tag) : nullptr;
}

void SceneDialogRole::onMenuCallBack(engine::Node* sender)
{
    switch (sender->getTag()) {
    case TAG_CLOSE:
        close(SOUND_CLOSE);
        return;
    case TAG_CHANGE_ACCOUNT: {
        GameFlowLinks::playEffect(SOUND_CLICK);
        engine::Node* cancel =
            SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, engine::Color4B(21, 117, 0, 255));
        engine::Node* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, engine::Color4B(198, 96, 0, 255));
        DialogCommon* box = DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok,
                                                 SceneUtil::str(TEXT_CHANGE_ACCOUNT_QUESTION), engine::Size(640, 500),
                                                 SceneUtil::frameSprite("main_img_19.png"));
        if (!box) return;
        // Set before the box is shown, so that an answer has somewhere to go.
        box->delegate = MakeDelegate(this, &SceneDialogRole::onClickSureToChangeAccount);
        GameComm::addDialogSceneToMainLayer(box);
        // Should the profile go first, the box must not call it.
        box->retain();
        // The extra reference keeps the box's memory valid until this dialog is destroyed, even if
        // the box was closed long before. Only then can the delegate be examined here.
        onDestroy([box, this] {
            // The delegate may have been cleared or replaced in the meantime, so it is deleted
            // only if it still points at this dialog.
            if (box->delegate && box->delegate->GetObject() == this) {
                delete box->delegate;
                box->delegate = nullptr;
            }
            box->release();
        });
        return;
    }
    case TAG_CHANGE_NICK:
        GameFlowLinks::playEffect(SOUND_CLICK);
        if (DialogChoseName* names = DialogChoseName::create(MakeDelegate(this, &SceneDialogRole::onChoseNameBack)))
            GameComm::addDialogSceneToMainLayer(names);
        return;
    case TAG_CHANGE_HEAD:
        GameFlowLinks::playEffect(SOUND_CLICK);
        if (DialogChoseHead* heads = DialogChoseHead::create()) GameComm::addDialogSceneToMainLayer(heads);
        return;
    default:
        return;
    }
}

// Only sends the request. The label keeps the old name until the reply arrives, so a refused
// change needs no undoing here. A null name sends nothing.
bool SceneDialogRole::onChoseNameBack(const char* name)
{
    if (name) GameManager::getInstance()->getGameUser()->onReqChangeNick(name);
    return true;
}

bool SceneDialogRole::onRspChangeNick(const qv::rsp_change_nick& reply)
{
    DialogWaiting::hide();
    // Shows the name from the user record, not from the reply, so the record must already hold the
    // new name when this handler runs. A reply without a nickname only takes down the waiting
    // display.
    if (reply.has_nickname()) m_nickname->setString(ownProfile().nickname);
    return true;
}

bool SceneDialogRole::onRspChangeHead(const qv::rsp_change_head& reply)
{
    DialogWaiting::hide();
    if (!reply.has_headid()) return true;
    // Unlike the nickname handler, this one stores the new value in the user record itself.
    if (QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata()) own->icon = reply.headid();
    // If no picture is found for the new head, the old one stays on screen although the record has
    // changed.
    if (engine::SpriteFrame* picture = HeadSprite::frameFor(reply.headid())) m_head->setSpriteFrame(picture);
    return true;
}

bool SceneDialogRole::onClickSureToChangeAccount(const DialogCommonResult* result)
{
    if (result && result->button == 1) AccountSwitch::toLoginScene();
    return true;
}

void SceneDialogRole::onClickBox(engine::Node* sender)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    const auto* article = static_cast<const QuorGameObjArticle*>(sender->getUserData());
    if (!article) return;
    // The click sound plays for any box, but only the two box classes open the info dialog; other
    // articles are ignored.
    const int kind = GameArticleManager::getArticleClass(article->id);
    if (kind != ARTICLE_CLASS_FIXED_BOX && kind != ARTICLE_CLASS_RANDOM_BOX) return;
    if (DialogBoxInfo* box = DialogBoxInfo::create(article->id)) GameComm::addDialogSceneToMainLayer(box);
}

// Polls, because the nickname changes through a reply and the new-head marks are kept elsewhere.
// The add and remove calls repeat on each tick while a state lasts, so they must tolerate
// repetition.
void SceneDialogRole::update(float)
{
    engine::Node* nick = getButton(TAG_CHANGE_NICK);
    engine::Node* head = getButton(TAG_CHANGE_HEAD);
    if (nicknameNeverChosen(ownProfile())) {
        const engine::Size s = nick->getContentSize();
        // The dot sits 22 in from the top right corner: on a button of 220 by 80 it is at (198,
        // 58).
        GameComm::addNoticeRed(nick, engine::Vec2(s.width - 22, s.height - 22));
    } else {
        GameComm::removeNoticeRed(nick);
    }
    if (PlayerLocalDataManager::getInstance()->hasNewHeadById(-1)) {
        const engine::Size s = head->getContentSize();
        GameComm::addNoticeRed(head, engine::Vec2(s.width - 22, s.height - 22));
    } else {
        GameComm::removeNoticeRed(head);
    }
}
