// The gallery of the lobby's screens: each screen built so far is opened offscreen over the lobby, the
// sample resources and seeded managers; its key elements are checked where its layout puts them and
// its picture is written to <build>/gallery/lobby-<name>.png.
//
// A new screen joins with one row of kScreens: its name, how it opens (added to the dialog layer, as
// its button does), and its checks. Sizes of the sample pictures it relies on go in Sample below.
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "core/GameComm.h"
#include "data/GameArticleManager.h"
#include "data/GameGradingManager.h"
#include "data/GameUser.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "data/QuorGameObjEnterServer.h"
#include "data/QuorGameObjItem.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "dialog/SheetRefs.h"
#include "dialog/TabStrip.h"
#include "dialog/common/SceneDialogComm.h"
#include "dialog/friends/DialogAddFriend.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/FriendRow.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "dialog/mail/DialogMailInfo.h"
#include "dialog/mail/SceneDialogMail.h"
#include "dialog/profile/DialogBoxInfo.h"
#include "dialog/profile/DialogChoseHead.h"
#include "dialog/profile/DialogChoseName.h"
#include "dialog/profile/SceneDialogRole.h"
#include "dialog/rank/DialogMasteryRank.h"
#include "dialog/rank/SceneDialogRank.h"
#include "dialog/rejoin/DialogReconnect.h"
#include "dialog/rejoin/DialogRestart.h"
#include "dialog/reward/DialogCDKey.h"
#include "dialog/reward/DialogCheckIn.h"
#include "dialog/reward/DialogSeasonAwards.h"
#include "dialog/reward/DialogSevenDay.h"
#include "dialog/reward/DialogShowAwards.h"
#include "dialog/share/DialogShare.h"
#include "dialog/task/DialogTask.h"
#include "dialog/upstar/DialogUpstar.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/input/Event.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_articles.pb.h"
#include "msg_checkin.pb.h"
#include "msg_grade.pb.h"
#include "msg_rank.pb.h"
#include "msg_season.pb.h"
#include "msg_seven.pb.h"
#include "msg_task.pb.h"
#include "obj_articles.pb.h"
#include "obj_user.pb.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/Classes/dialog/MatchGalleryRows.h"
#include "tests/Classes/dialog/friends/SocialSeed.h"
#include "tests/Classes/dialog/help/HelpGallery.h"
#include "tests/Classes/dialog/mail/MailSeed.h"
#include "tests/Classes/dialog/profile/ProfileSeed.h"
#include "tests/Classes/dialog/select/SelectRoleGallery.h"
#include "tests/Classes/dialog/shop/ShopGallery.h"
#include "tests/Classes/dialog/task/TaskSeed.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Opens the lobby's screens one by one over a seeded, running main scene and compares where their
// nodes lie with figures worked out from the layout. A row of the table pairs an opener, which
// feeds the data managers what its screen needs and then builds it, with a check that knows the
// screen's class. The parameterized test at the end runs the opener, steps a few frames, runs the
// check and takes the picture. Expected places are centre points with y growing upwards, and kAny
// leaves a figure open.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

// Sizes of the sample pictures (scripts/make_sample_resources) that the figures depend on.
namespace Sample {
// The checks use these numbers and do not read the sizes from the loaded sheets. A sample picture
// that changes size therefore has to be changed here as well, or the rows that use it fail.
constexpr float kShareButton = 110;                        // share_wxpy.png and the other targets
constexpr float kAwardsW = 700, kAwardsH = 360;            // other/gxhd_bg.png
constexpr float kOkW = 200, kOkH = 76;                     // comm_img_1.png / comm_img_2.png
constexpr float kCloseW = 64, kCloseH = 64;                // comm_img_3.png
constexpr float kSysBackW = 90, kSysBackH = 60;            // main_btn_sys_left.png
constexpr float kPlusW = 36;                               // comm_img_24.png
constexpr float kBoxOpen = 120;                            // box_gift_open.png
constexpr float kCheckInGetW = 200, kCheckInGetH = 76;     // newcheckin_img_9.png
constexpr float kCheckInCardW = 150, kCheckInCardH = 180;  // newcheckin_img_15.png
constexpr float kCheckInFigureW = 200;                     // newcheckin_img_17.png (120 high)
constexpr float kSevenCard = 235, kSevenWideCard = 445;    // seven_img_4.png, seven_img_6.png
constexpr float kSevenTakeW = 200, kSevenTakeH = 76;       // seven_img_10.png
constexpr float kWait = 64;                                // comm/wait.png
constexpr float kUpTitleH = 90;                            // up_img_0.png
// Height of the same picture whose width is kTabW below; the two belong together.
constexpr float kTabH = 60;                                // comm_img_26.png
constexpr float kMailHintW = 300, kMailHintH = 40;         // main_img_57.png
constexpr float kRoleHeadFrame = 120;                      // comm_img_10.png
constexpr float kDiceW = 64, kDiceH = 60;                  // other/dicen.png
constexpr float kTabW = 183;                               // comm_img_26.png
constexpr float kHeadFrame = 90;                           // comm_img_38.png
constexpr float kFriendIcon = 40;                          // friend_chat.png, friend_gold.png
constexpr float kBandH = 260;                              // fight_rlt_6.png
constexpr float kPlateW = 300, kPlateH = 50;               // fight_rlt_0.png
constexpr float kStarSlot = 72;                            // fight_rlt_9.png
constexpr float kRankTabW = 160, kRankTabH = 86;           // comm_img_28.png (the shop's)
constexpr float kBackW = 80, kBackH = 64;                  // comm_img_25.png
constexpr float kTaskBarW = 700;                           // task_img_1.png
}  // namespace Sample

// Catalogue of the seeded articles.
constexpr int kGold = 800001, kDiamonds = 800002, kUnknown = 812345, kBox = 880001;

struct GalleryScreen {
    // Used twice: unchanged in the picture's file name, and with its hyphens replaced as the
    // test's name. Test names must be unique and may hold letters, digits and underscores, so a
    // new name should keep to letters, digits and hyphens.
    const char* name;
    // May return null when nothing opened, as exitBox does; the test stops there and does not run
    // the check.
    std::function<engine::Node*()> open;  // builds the screen and adds it where its button would
    // Returns nothing because the ASSERT macros need a void function. A fatal assertion leaves the
    // check alone, so the test goes on to take its picture, which helps to see what went wrong.
    std::function<void(const ScreenCheck&, engine::Node*)> check;
};

// Hands back the node it was given, so that an opener can create, attach and return a screen in
// one expression.
engine::Node* added(engine::Node* screen)
{
    GameComm::addDialogSceneToMainLayer(screen);
    return screen;
}

// Three owned sprites at stars 3, 7 and 6, of types 1, 2 and both, with seven star levels each, and
// 30 stones: the first card's next star costs exactly that.
void seedStarUpgrades()
{
    // Each entry holds an id, a type mask and the stars. The mask 1 | 2 is 3, so sprite 1003
    // shares a bit with both single types.
    upstarseed::sprites({{1001, 1, 3}, {1002, 2, 7}, {1003, 1 | 2, 6}});
    for (int id : {1001, 1002, 1003}) upstarseed::levels(upstarseed::sevenLevels(id));
    upstarseed::stones(40);
}

// A game server that takes the connection and never answers, so that the reconnect overlay keeps
// waiting; its port, bound once for the program.
int silentGameServerPort()
{
    // A local static runs the lambda on the first call alone. The descriptor is not closed
    // afterwards, so the port goes on listening until the process ends and later calls return the
    // same number.
    static int port = [] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0, which asks the system for any free one. Two test programs
        // running side by side therefore do not fight over a fixed number.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        // The loopback address keeps the socket reachable from this machine alone.
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(at);
        // The chain stops at the first step that fails, so bind is not tried on a bad descriptor.
        // Its order matters too: the address must be bound before getsockname can replace the zero
        // port with the real one. Nothing calls accept: the system completes connections waiting
        // in the queue of 4 by itself, so a client is connected and then hears nothing. Any
        // failure gives port 1.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), len) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) != 0)
            return 1;
        // The address holds the port in network byte order, while the server record takes a plain
        // number.
        return static_cast<int>(ntohs(at.sin_port));
    }();
    return port;
}

engine::Node* reconnectOverlay()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    QuorGameObjEnterServer server;
    server.entersrvid = 12;
    server.enterip = "127.0.0.1";
    server.enterport = silentGameServerPort();
    // Cleared first, so the record added next is the sole server on the list. Its id, 12, must
    // equal the selected id set below, since that is what ties the selection to this address.
    user->clearEnterServers();
    user->addEnterServer(server);
    user->selectedServerId = 12;
    return added(DialogRestart::create(nullptr));
}

// The lobby's exit box, as the back key opens it.
engine::Node* exitBox()
{
    // The cast holds because the fixture runs a SceneMain scene before any opener is called.
    auto* lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
    lobby->onKeyReleased(engine::KeyCode::Back, nullptr);
    // The key handler returns nothing, so the box is picked up as the last child of the dialog
    // layer. An empty layer means the key opened no box, and the null result makes the test fail
    // with the row's name.
    const auto& children = lobby->getDialogLayer()->getChildren();
    return children.empty() ? nullptr : children.back();
}

std::vector<QuorGameObjItem*> threeAwardsOneUnknown()
{
    // Static, because the list returned holds plain pointers to these objects: as locals they
    // would be gone before the dialog read them. The middle id, 812345, is missing from the seeded
    // catalogue.
    static QuorGameObjItem gold(kGold, 500), unknown(kUnknown, 1), diamonds(kDiamonds, 20);
    return {&gold, &unknown, &diamonds};
}

// A week's calendar, today the third day, open or taken.
engine::Node* checkInBoard(int status)
{
    // The calendar goes to its manager before the dialog is created, because create() takes no
    // argument and has to find the data there. A status of 0 leaves today open and 1 marks it
    // taken, which is how the two rows of the table differ.
    qv::rsp_mycheckin calendar;
    calendar.set_userid(10001);
    calendar.set_dayindex(3);
    calendar.set_status(status);
    for (int d = 1; d <= 7; ++d) {
        qv::obj_checkin_item* day = calendar.add_item();
        day->set_dayindex(d);
        day->set_viplv(0);
        qv::obj_itemcnt* award = day->add_item();
        // Odd days give gold and even days diamonds, a hundred times the day number: day 3 holds
        // 300 gold, day 4 holds 400 diamonds.
        award->set_itemid(d % 2 ? kGold : kDiamonds);
        award->set_itemcount(d * 100);
    }
    PlayerCheckInManager::getInstance()->onRspMyCheckin(calendar);
    return added(DialogCheckIn::create());
}

void checkCheckInBoard(const ScreenCheck& screen, engine::Node* node, bool taken)
{
    auto* board = static_cast<DialogCheckIn*>(node);
    const float pw = DialogCheckIn::PANEL_WIDTH, ph = DialogCheckIn::PANEL_HEIGHT;
    // The panel is centred across but stands 28 above the bottom edge, so the heights below are
    // added up from there.
    const float left = W / 2 - pw / 2, bottom = 28;
    // Counted down from the panel's top: the strip, then 183 to the lower edge of the figure.
    const float figureBottom = bottom + ph - DialogCheckIn::STRIP_HEIGHT - 183;
    // The board fills what is left between button and figure. Its bottom is the panel's bottom
    // plus 25 + 76 + 15, which makes 28 + 116 = 144, and its top stays 25 under the figure.
    const float boardBottom = bottom + 25 + Sample::kCheckInGetH + 15, boardTop = figureBottom - 25;
    // The board leaves 30 free on either side. Seven cards share this width, so a column is b / 7
    // wide, the first centre is b / 14 in and the seventh is six columns further.
    const float b = pw - 60;
    // The button and the taken picture exclude each other and share one place and one size, so the
    // expectation below swaps the node and keeps the figures.
    EXPECT_EQ(board->getGetButton()->isVisible(), !taken);
    EXPECT_EQ(board->getTakenPicture()->isVisible(), taken);
    // The banner's frame is 660 wide and begins 10 before the right edge of the figure. With the
    // figure 23 in and 200 wide, the frame starts at left + 213 and its centre is 330 further.
    screen.expect({{"panel", board->getPanel(), {W / 2, bottom + ph / 2}, {pw, ph}},
                   {taken ? "taken picture" : "check-in button",
                    taken ? board->getTakenPicture() : board->getGetButton(),
                    {W / 2, bottom + 25 + Sample::kCheckInGetH / 2},
                    {Sample::kCheckInGetW, Sample::kCheckInGetH}},
                   {"board", board->getBoard(), {W / 2, (boardBottom + boardTop) / 2}, {b, boardTop - boardBottom}},
                   {"first card",
                    board->getCard(0),
                    {left + 30 + b / 14, (boardBottom + boardTop) / 2},
                    {Sample::kCheckInCardW, Sample::kCheckInCardH}},
                   {"seventh card", board->getCard(6), {left + 30 + b / 14 + 6 * b / 7, kAny}, {}},
                   {"banner",
                    board->getOpenBanner()->getParent(),
                    {left + 23 + Sample::kCheckInFigureW - 10 + 330, figureBottom + 37 + 131.0f / 2},
                    {660, 131}}});
}

// A week on its fourth day: day 1 taken, day 2 closed, the featured days with two rewards.
engine::Node* sevenDayBoard(int today)
{
    qv::rsp_myseven week;
    week.set_userid(10001);
    week.set_isfinish(0);
    week.set_dayindex(today);
    // Picked with the day number modulo 5, so the seven days wrap round: day 1 takes 800002, day 5
    // takes 800001 and day 6 takes 800002 again.
    const int looks[] = {800001, 800002, 821006, 840001, 840002};
    for (int d = 1; d <= 7; ++d) {
        qv::obj_seven_item* day = week.add_item();
        day->set_dayindex(d);
        // Day 1 gets status 1 and day 2 status 2; the other days stay at 0.
        day->set_status(d == 1 ? 1 : d == 2 ? 2 : 0);
        qv::obj_itemcnt* first = day->add_item();
        first->set_itemid(looks[d % 5]);
        first->set_itemcount(d * 100);
        // The dialog's own rule decides which days get a second reward, so this data follows it if
        // the featured days change. The second item is the next one in the list, and its count is
        // the bare day number.
        if (DialogSevenDay::isFeatured(d)) {
            qv::obj_itemcnt* second = day->add_item();
            second->set_itemid(looks[(d + 1) % 5]);
            second->set_itemcount(d);
        }
    }
    PlayerSevenDayManager::getInstance()->onRspMySeven(week);
    return added(DialogSevenDay::create());
}

void checkSevenDayBoard(const ScreenCheck& screen, engine::Node* node, int today)
{
    auto* board = static_cast<DialogSevenDay*>(node);
    const float pw = DialogSevenDay::PANEL_WIDTH, ph = DialogSevenDay::PANEL_HEIGHT;
    const float left = W / 2 - pw / 2, bottom = 18, right = left + pw - 20;
    // Built up from the panel's bottom: 18 + 20 + 76 + 28 is the lower edge of the cards, and half
    // a card more gives 259.5. The upper row is one card and a gap of 18 higher, at 512.5.
    const float lowerY = bottom + 20 + Sample::kSevenTakeH + 28 + Sample::kSevenCard / 2;
    const float upperY = lowerY + Sample::kSevenCard + 18;
    // A card and its gap of 15, so neighbouring square cards are 250 apart.
    const float step = Sample::kSevenCard + 15;
    const float day7X = right - Sample::kSevenWideCard / 2;
    // The square-card formula fits the upper row, days 1 to 4, counted back from day 4 at the
    // right edge: day 3 is one step left of it. Day 7 is the wide card below and has its own
    // centre. Days 5 and 6 fit neither branch, so a new row for one of them needs another case.
    const engine::Vec2 todayAt = today == 7 ? engine::Vec2(day7X, lowerY)
                                            : engine::Vec2(right - Sample::kSevenCard / 2 - (4 - today) * step, upperY);
    // Day 5 is reached from day 7: half the wide card, the gap, one whole step for the card
    // between them, then half a card. The frame around today is 10 larger than its card both ways,
    // 245 for a square one and 455 x 245 for the wide one.
    screen.expect({{"panel", board->getPanel(), {W / 2, bottom + ph / 2}, {pw, ph}},
                   {"take",
                    board->getTakeButton(),
                    {left + pw - 25 - Sample::kSevenTakeW / 2, bottom + 20 + 38},
                    {Sample::kSevenTakeW, Sample::kSevenTakeH}},
                   {"day 7 (wide)", board->getCard(7), {day7X, lowerY}, {Sample::kSevenWideCard, Sample::kSevenCard}},
                   {"day 5",
                    board->getCard(5),
                    {day7X - Sample::kSevenWideCard / 2 - 15 - step - Sample::kSevenCard / 2, lowerY},
                    {}},
                   {"day 4 (above day 7, right-aligned)",
                    board->getCard(4),
                    {right - Sample::kSevenCard / 2, upperY},
                    {Sample::kSevenCard, Sample::kSevenCard}},
                   {"day 1", board->getCard(1), {right - Sample::kSevenCard / 2 - 3 * step, upperY}, {}},
                   {"today frame", board->getTodayFrame(), todayAt,
                    today == 7 ? engine::Size(455, 245) : engine::Size(245, 245)}});
}

// A mailbox of three: a system mail with two attachments on top.
void seedMailbox()
{
    // Listed from the highest index down, and the mail check takes its rows in the same order: the
    // first row must be mail 14, because its attachment is measured there. A sender of 0 marks a
    // system mail and 20002 stands for a player.
    mailseed::mailbox({{14, 0, "Season rewards", "Your rewards are here.", {{kGold, 300}, {kDiamonds, 20}}},
                       {13, 20002, "Good game", "Shall we team up?", {}},
                       {12, 0, "Rules of the hall", "Play fair.", {{kGold, 5}}}});
}

// A system mail whose body is taller than the reader's window.
engine::Node* longMail()
{
    std::string body = "Play fair and play for fun.";
    for (int i = 0; i < 8; ++i) body += "\nLine " + std::to_string(i + 2) + " of the rules of the hall.";
    mailseed::mailbox({{20, 0, "Rules of the hall", body, {{kGold, 300}, {kDiamonds, 20}}}});
    // The reader takes a mail object and not an index, so the mailbox must be filled before this
    // lookup.
    return added(DialogMailInfo::create(PlayerMailManager::getInstance()->getMailByMailIndex(20)));
}

// The season that ended: Silver with 1 star of 3 becomes Bronze with 3, with two rewards.
engine::Node* seasonAwards()
{
    qv::rsp_grade grades;
    grades.set_userid(10001);
    // Grade 1 is Bronze and grade 2 Silver. The star field here is how many stars a grade has room
    // for, and the check counts that many slots.
    for (int g : {1, 2}) {
        qv::obj_grade* grade = grades.add_grades();
        grade->set_gradeindex(g);
        grade->set_name(g == 1 ? "Bronze" : "Silver");
        grade->set_gradetype(1);
        grade->set_star(3);
        grade->set_icon("grade" + std::to_string(g));
    }
    GameGradingManager::getInstance()->onRspGrading(grades);
    qv::rsp_season_award notice;
    // From grade 2 with 1 star to grade 1 with 3. The check reads the old side: three slots, since
    // Silver has three, with one star in them.
    notice.set_old_grade(2);
    notice.set_old_star(1);
    notice.set_new_grade(1);
    notice.set_new_star(3);
    for (int id : {kGold, kDiamonds}) {
        qv::obj_itemcnt* award = notice.add_awards();
        award->set_itemid(id);
        award->set_itemcount(id == kGold ? 300 : 10);
    }
    // Both replies have to be in their managers by now: the notice carries bare grade numbers, and
    // names, icons and star counts come from the grade list.
    PlayerSeasonManager::getInstance()->onRspSeasonAward(notice);
    return added(DialogSeasonAwards::create());
}

void checkSeasonAwards(const ScreenCheck& screen, engine::Node* node)
{
    auto* season = static_cast<DialogSeasonAwards*>(node);
    engine::Node* band = season->getBandArea();
    // The band's lower edge lies at 35 percent of the screen height, and the other heights are
    // measured from it.
    const float bandY = 0.35f * H;
    std::vector<engine::Node*> slots;
    // The slots share one name, so a lookup by name would give a single slot. Walking the children
    // collects them all in the order they were added, which makes slots[0] the first star.
    for (engine::Node* child : band->getChildren())
        if (child->getName() == DialogSeasonAwards::STAR_SLOT) slots.push_back(child);
    // Fatal, because the next lines index the list and a shorter one would be read past its end.
    ASSERT_EQ(slots.size(), 3u) << "Silver has three stars";
    EXPECT_NE(slots[0]->getChildByName(DialogSeasonAwards::STAR), nullptr) << "one star won";
    EXPECT_EQ(slots[1]->getChildByName(DialogSeasonAwards::STAR), nullptr);
    // The star slots are centred on the band's upper edge, 260 above its lower one, so half of a
    // slot stands out over the band.
    screen.expect(
        {{"band", band, {W / 2, bandY + Sample::kBandH / 2}, {W, Sample::kBandH}},
         {"first star slot", slots[0], {W / 2 - 100, bandY + Sample::kBandH}, {Sample::kStarSlot, Sample::kStarSlot}},
         {"name plate",
          band->getChildByName(DialogSeasonAwards::PLATE),
          {W / 2, bandY + Sample::kPlateH / 2 + 20},
          {Sample::kPlateW, Sample::kPlateH}},
         {"badge", band->getChildByName(DialogSeasonAwards::BADGE), {W / 2, bandY + Sample::kBandH / 2}, {}}});
}

// Six players in the grade ranking, the player fifth, over three sprites of the grid.
engine::Node* rankings()
{
    upstarseed::sprites({{1001, 1, 3}, {1002, 2, -1}, {1003, 1 | 2, -1}});
    qv::rsp_rank reply;
    reply.set_userid(10001);
    const char* names[] = {"Iron Owl", "Quiet Pine", "Red Kite", "Grey Wolf", "Swift Fox", "Calm Hare"};
    // Ranks count from 0. The first player gets grade 6 and 12 stars; the others follow the
    // formulas, so the fifth (i = 4) has grade 5 - 4 = 1 and 3 - 1 = 2 stars. That entry is also
    // copied as the player's own, which the footer shows.
    for (int i = 0; i < 6; ++i) {
        qv::obj_grade_info* e = reply.mutable_graderank()->add_graderank();
        e->set_rank(i);
        e->set_userid(20001 + i);
        e->set_name(names[i]);
        e->set_icon(1001);
        e->set_grade(i == 0 ? 6 : 5 - i % 5);
        e->set_star(i == 0 ? 12 : 3 - i % 3);
    }
    *reply.mutable_graderank()->mutable_selfrank() = reply.graderank().graderank(4);
    PlayerRankManager::getInstance()->onRspRank(reply);
    return added(SceneDialogRank::create());
}

void checkRankings(const ScreenCheck& screen, engine::Node* node)
{
    auto* rank = static_cast<SceneDialogRank*>(node);
    // The panel is placed 40 from the right edge and 10 from the bottom, so its centre height is
    // 10 + 320 = 330.
    const float panelX = W - 40 - 1160.0f / 2, panelY = 10 + 640.0f / 2;
    // The list frame is 1115 x 585 around the panel's centre, which puts its lower edge at 330 -
    // 292.5 = 37.5.
    const float listW = 1160 - 45, listH = 640 - 55, listBottom = panelY - listH / 2;
    const float headerW = listW - 52;
    EXPECT_EQ(rank->getRankTable()->getCellCount(), 6);
    // The table gives a cell back while it is in view. A null here is reported at once and not
    // passed on to the position check.
    ASSERT_NE(rank->getRankTable()->cellAtIndex(0), nullptr) << "the first row is in view";
    // Under the frame's top come a margin of 20, the header of 39 and another 20, so the table
    // starts at 37.5 + 585 - 79 = 543.5. The footer takes 88 at the bottom. Six rows share the 418
    // between, about 69.7 each.
    const float listTop = listBottom + listH - 20 - 39 - 20, rowH = (listTop - listBottom - 88) / 6;
    // The left tabs are 95 apart, which is their height of 86 and a gap of 9; the star tab, index
    // 3, is three such steps below the grade tab.
    screen.expect({{"panel", rank->getPanel(), {panelX, panelY}, {1160, 640}},
                   {"list frame", rank->getListFrame(), {panelX, panelY}, {listW, listH}},
                   {"header row (top 20 below the frame's)",
                    rank->getHeaderNode(),
                    {panelX, listBottom + listH - 20 - 39.0f / 2},
                    {headerW, 39}},
                   {"own entry (in the footer)", rank->getOwnNode(), {panelX, listBottom + 44}, {headerW, 60}},
                   {"grade tab",
                    rank->getLeftTabs()->getTab(0),
                    {Sample::kRankTabW / 2, 502.5f},
                    {Sample::kRankTabW, Sample::kRankTabH}},
                   {"star tab", rank->getLeftTabs()->getTab(3), {Sample::kRankTabW / 2, 502.5f - 3 * 95}, {}},
                   {"first row (at the table's top)",
                    rank->getRankTable()->cellAtIndex(0),
                    {panelX, listTop - rowH / 2},
                    {headerW, rowH}}});
}

// One sprite's mastery ranking: four players, the player third and repeated in the footer.
engine::Node* masteryRanking()
{
    // This dialog gets the whole reply as an argument, so no manager is filled first.
    qv::rsp_spirite_rank reply;
    reply.set_userid(10001);
    const char* names[] = {"Iron Owl", "Quiet Pine", "Swift Fox", "Grey Wolf"};
    for (int i = 0; i < 4; ++i) {
        qv::obj_spirite_rank_info* e = reply.add_rank();
        e->set_rank(i);
        e->set_spiriteid(1001);
        e->set_userid(20001 + i);
        e->set_name(names[i]);
        e->set_grade(5 - i);
        // Mastery falls by 1000 a place: 9000, 8000, 7000, 6000. The player's own entry copies
        // index 2, so the footer repeats 7000 with grade 3.
        e->set_mastery(9000 - 1000 * i);
    }
    *reply.mutable_selfrank() = reply.rank(2);
    return added(DialogMasteryRank::create(reply));
}

void checkMasteryRanking(const ScreenCheck& screen, engine::Node* node)
{
    auto* dialog = static_cast<DialogMasteryRank*>(node);
    // The same panel, list frame and header as in the rankings screen, so the figures agree: the
    // table starts at 543.5 and a row is about 69.7 high. A change to the shared layout has to be
    // made in both checks.
    const float panelX = W - 40 - 1160.0f / 2, panelY = 10 + 640.0f / 2;
    const float listH = 640 - 55, listBottom = panelY - listH / 2, headerW = 1160 - 45 - 52;
    const float tableTop = listBottom + listH - 20 - 39 - 20, rowH = (tableTop - listBottom - 88) / 6;
    // The height of a row comes from room for six, so four entries leave the lower part of the
    // table empty and do not stretch.
    ASSERT_EQ(dialog->getTable()->getCellCount(), 4);
    ASSERT_NE(dialog->getTable()->cellAtIndex(0), nullptr) << "the first row is in view";
    screen.expect(
        {{"panel", dialog->getPanel(), {panelX, panelY}, {1160, 640}},
         {"header row", dialog->getHeaderNode(), {panelX, listBottom + listH - 20 - 39.0f / 2}, {headerW, 39}},
         {"own row (in the footer)", dialog->getOwnNode(), {panelX, listBottom + 44}, {headerW, 60}},
         {"first row (at the table's top)",
          dialog->getTable()->cellAtIndex(0),
          {panelX, tableTop - rowH / 2},
          {headerW, rowH}},
         {"back button (25 from the right, 5 from the top)",
          dialog->getBackButton(),
          {W - 25 - Sample::kBackW / 2, H - 5 - Sample::kBackH / 2},
          {Sample::kBackW, Sample::kBackH}}});
}

// Four tasks (claimable, two in progress, taken) and four chests, the activity value between the
// first and the second chest.
engine::Node* tasks()
{
    PlayerTaskManager::getInstance()->onRspMyTask(taskseed::reply(45));
    return added(DialogTask::create());
}

void checkTasks(const ScreenCheck& screen, engine::Node* node)
{
    auto* dialog = static_cast<DialogTask*>(node);
    // The header leaves 15 free on either side, and the list panel is 3 narrower on either side
    // than the header.
    const float headerW = W - 30, panelW = headerW - 6;
    ASSERT_NE(dialog->getTable()->cellAtIndex(0), nullptr) << "the first row is in view";
    // The view begins 25 above the panel's bottom and is 591 - 25 = 566 high, so its top meets the
    // panel's top at 601. Four rows fit in it, 141.5 each.
    const float tableTop = 10 + 25 + 591 - 25.0f, rowH = (591 - 25.0f) / 4;
    screen.expect(
        {{"header", dialog->getHeader(), {W / 2, H - 5 - 145.0f / 2}, {headerW, 145}},
         {"list panel", dialog->getPanel(), {W / 2, 10 + 591.0f / 2}, {panelW, 591}},
         {"bar (right of the badge)", dialog->getBarBackground(), {kAny, kAny}, {Sample::kTaskBarW, kAny}},
         {"first row", dialog->getTable()->cellAtIndex(0), {W / 2, tableTop - rowH / 2}, {panelW - 95, rowH}}});
    // The bar's place is left open above, so this is what keeps it from running into the badge.
    screen.expectApart("badge", dialog->getBadge(), "bar", dialog->getBarBackground());
}

// The fixture is set up afresh for each row, so an opener may overwrite what the shared seeding
// put into the managers, and no row depends on an earlier one.
const GalleryScreen kScreens[] = {
    {"exit-box", exitBox,
     [](const ScreenCheck& screen, engine::Node* node) {
         // A checked cast, because exitBox returns whatever child came last. Openers that create
         // the screen themselves return a known class, so their checks use a static cast.
         auto* box = dynamic_cast<DialogCommon*>(node);
         ASSERT_NE(box, nullptr);
         screen.expect({{"panel (790 x 430)", box->getPanel(), {W / 2, H / 2}, {790, 430}}});
     }},

    {"reconnect-overlay", reconnectOverlay,
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* overlay = static_cast<DialogRestart*>(node);
         EXPECT_EQ(overlay->getTag(), TAG_DIALOG_RECONNECT);
         EXPECT_EQ(overlay->getServerDownBox(), nullptr) << "still waiting";
         // It turns: its window box grows and shrinks.
         screen.expect({{"spinner", overlay->getSpinner(), {W / 2, H / 2}, {kAny, kAny}}});
     }},

    {"reconnect-server-down",
     [] {
         auto* overlay = static_cast<DialogRestart*>(reconnectOverlay());
         // Called directly, so the row shows the box without waiting for the reconnect attempts to
         // run out.
         overlay->createServerdown();
         return overlay;
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* overlay = static_cast<DialogRestart*>(node);
         ASSERT_NE(overlay->getServerDownBox(), nullptr);
         EXPECT_EQ(overlay->getServerDownBox()->getLocalZOrder(), DialogRestart::Z_SERVER_DOWN);
         screen.expect({{"panel", overlay->getServerDownBox()->getPanel(), {W / 2, H / 2}, {500, 350}}});
     }},

    {"rejoin-overlay", [] { return added(DialogReconnect::create()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* overlay = static_cast<DialogReconnect*>(node);
         // The label's height depends on the font, so it is read from the label and used to find
         // the centre. What is really tested is the lower edge, 3.475 above the middle.
         const float labelH = overlay->getLabel()->getContentSize().height;
         screen.expect({{"line (its bottom 3.475 above the centre)",
                         overlay->getLabel(),
                         {W / 2, H / 2 + 3.475f + labelH / 2},
                         {kAny, labelH}},
                        {"spinner (its top 5 below the centre)",
                         overlay->getSpinner(),
                         {W / 2, H / 2 - 5 - Sample::kWait / 2},
                         {kAny, kAny}}});
         // The content size is not changed by the turning, unlike the box on screen, so the
         // picture's size is checked here.
         EXPECT_EQ(overlay->getSpinner()->getContentSize(), engine::Size(Sample::kWait, Sample::kWait));
     }},

    {"share-picker", [] { return added(DialogShare::create()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* share = static_cast<DialogShare*>(node);
         // The targets stand in columns 100, 300 and 500 from the panel's left and in rows 125 and
         // 375 below its top. The tag is the target's index, so tag 3 wraps to the first column of
         // the second row.
         const float left = W / 2 - 300, bottom = H / 2 - 545.0f / 2;
         auto* menu = share->getPanel()->getChildren()[0];
         screen.expect(
             {{"panel", share->getPanel(), {W / 2, H / 2}, {600, 545}},
              {"first target",
               menu->getChildByTag(0),
               {left + 100, bottom + 545 - 125},
               {Sample::kShareButton, Sample::kShareButton}},
              {"third target", menu->getChildByTag(2), {left + 500, bottom + 545 - 125}, {}},
              {"fourth target (below the first)", menu->getChildByTag(3), {left + 100, bottom + 545 - 375}, {}}});
     }},

    {"rewards-list", [] { return added(DialogShowAwards::create(threeAwardsOneUnknown())); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* awards = static_cast<DialogShowAwards*>(node);
         // Slots are 90 apart around the centre. The third item must still be 90 to the right
         // although slot 1 is empty, which shows that the later items do not close up.
         const float y = H / 2 + 20;
         EXPECT_EQ(awards->getSlot(1), nullptr) << "the unknown article leaves a gap";
         screen.expect({{"panel", awards->getPanel(), {W / 2, H / 2}, {Sample::kAwardsW, Sample::kAwardsH}},
                        {"first item", awards->getSlot(0)->getChildren()[0], {W / 2 - 90, y}, {80, 80}},
                        {"third item", awards->getSlot(2)->getChildren()[0], {W / 2 + 90, y}, {80, 80}},
                        {"OK",
                         awards->getOkButton(),
                         {W / 2, H / 2 - Sample::kAwardsH / 2 + Sample::kOkH / 2 + 15},
                         {Sample::kOkW, Sample::kOkH}}});
     }},

    {"box-contents", [] { return added(DialogBoxInfo::create(kBox)); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* box = static_cast<DialogBoxInfo*>(node);
         // The panel is 480 x 400, so these are its left and lower edges; the inner frame is set
         // in by 25 and stands 30 above the bottom.
         const float left = W / 2 - 240, bottom = H / 2 - 200;
         const float innerW = 430, innerH = 290, innerBottom = bottom + 30;
         // Three equal slots share the width after 150 is set aside: (430 - 150) / 3, about 93.3.
         // An entry's right edge lies on the middle of its slot, so half its shown width is taken
         // off: 25 for the gold icon shrunk to 50, 20 for the diamond kept at 40.
         const float slot = (innerW - 150) / 3;
         EXPECT_EQ(box->getSlot(1), nullptr) << "the unknown entry leaves a gap";
         screen.expect({{"panel", box->getPanel(), {W / 2, H / 2}, {480, 400}},
                        {"inner frame", box->getInnerFrame(), {W / 2, innerBottom + innerH / 2}, {innerW, innerH}},
                        {"upper box (top at the inner frame's)",
                         box->getUpperBox(),
                         {W / 2, innerBottom + innerH - innerH / 4},
                         {innerW - 30, innerH / 2}},
                        {"opened picture",
                         box->getOpenedPicture(),
                         {W / 2 - (innerW - 30) / 2 + Sample::kBoxOpen / 2 + 10, kAny},
                         {Sample::kBoxOpen, Sample::kBoxOpen}},
                        {"first entry (80 wide, at most 50)",
                         box->getSlot(0)->getChildren()[0],
                         {left + 25 + 90 + slot / 2 - 25, innerBottom + innerH / 4},
                         {50, 50}},
                        {"third entry (40 wide, kept)",
                         box->getSlot(2)->getChildren()[0],
                         {left + 25 + 90 + slot / 2 + 2 * slot - 20, innerBottom + innerH / 4},
                         {40, 40}}});
     }},

    {"check-in-open", [] { return checkInBoard(0); },
     [](const ScreenCheck& screen, engine::Node* node) { checkCheckInBoard(screen, node, false); }},

    {"check-in-taken", [] { return checkInBoard(1); },
     [](const ScreenCheck& screen, engine::Node* node) { checkCheckInBoard(screen, node, true); }},

    {"gift-code", [] { return added(DialogCDKey::create()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* box = static_cast<DialogCDKey*>(node);
         // The inner frame is 236 high and begins 92 under the panel's top, so its centre is 440 -
         // 92 - 118 = 230 above the bottom. The input frame and the edit box share that centre;
         // the box is 50 narrower, which leaves 25 at either end.
         const float bottom = H / 2 - 220, innerY = bottom + 440 - 92 - 118;
         screen.expect({{"panel", box->getPanel(), {W / 2, H / 2}, {600, 440}},
                        {"inner frame", box->getInnerFrame(), {W / 2, innerY}, {550, 236}},
                        {"input frame", box->getInputFrame(), {W / 2, innerY}, {430, 60}},
                        {"edit box", box->getEditBox(), {W / 2, innerY}, {380, 60}},
                        {"OK", box->getOkButton(), {W / 2, bottom + 56}, {Sample::kOkW, Sample::kOkH}},
                        {"close",
                         box->getCloseButton(),
                         {W / 2 + 300 - 20 - Sample::kCloseW / 2, bottom + 440 - 31},
                         {Sample::kCloseW, Sample::kCloseH}}});
     }},

    {"seven-day", [] { return sevenDayBoard(3); },
     [](const ScreenCheck& screen, engine::Node* node) { checkSevenDayBoard(screen, node, 3); }},

    {"seven-day-last", [] { return sevenDayBoard(7); },
     [](const ScreenCheck& screen, engine::Node* node) { checkSevenDayBoard(screen, node, 7); }},

    {"star-upgrade-list",
     [] {
         seedStarUpgrades();
         return added(SceneDialogUpStar::create());
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* list = static_cast<SceneDialogUpStar*>(node);
         // The frame is centred in the part of the screen under the title, which is 90 high, and
         // not on the whole screen.
         const float outerY = (H - Sample::kUpTitleH) / 2, outerBottom = outerY - 645.0f / 2;
         const float outerLeft = W / 2 - 1150.0f / 2;
         // The mask 63 has the lowest six bits set, so it meets sprites of type 1, of type 2 and
         // of both. The other two tabs carry one type bit each.
         EXPECT_EQ(list->getTabMasks(), (std::vector<int>{63, 1, 2}));
         // The tabs stand at 580 while the inner frame reaches up to 583, so the two overlap by 3.
         // The tabs follow one another without a gap: the third begins 2 * 183 after the first.
         screen.expect({{"outer frame", list->getOuterFrame(), {W / 2, outerY}, {1150, 645}},
                        {"inner frame (top 3 above the tabs)",
                         list->getInnerFrame(),
                         {W / 2, outerBottom + 583 - 545.0f / 2},
                         {1090, 545}},
                        {"all tab",
                         list->getTabs()->getTab(0),
                         {outerLeft + 35 + 91.5f, outerBottom + 580 + Sample::kTabH / 2},
                         {183, Sample::kTabH}},
                        {"third tab", list->getTabs()->getTab(2), {outerLeft + 35 + 2 * 183 + 91.5f, kAny}, {}}});
     }},

    {"star-upgrade-popup",
     [] {
         seedStarUpgrades();
         // Sprite 1003 is the one with both types, at six of its seven stars, so there is still a
         // level to upgrade to.
         return added(DialogUpstar::create(1003));
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* popup = static_cast<DialogUpstar*>(node);
         const float bottom = H / 2 - 655.0f / 2;
         // The info frame begins 85 under the panel's top and is 450 high, so it ends 120 above
         // the panel's bottom. The button, 76 high around 60, reaches up to 98 and stays clear of
         // it.
         screen.expect({{"panel", popup->getPanel(), {W / 2, H / 2}, {890, 655}},
                        {"info frame", popup->getInfoFrame(), {W / 2, bottom + 655 - 85 - 225}, {835, 450}},
                        {"upgrade button (under the frame)",
                         popup->getButton(),
                         {W / 2, bottom + 60},
                         {Sample::kOkW, Sample::kOkH}}});
     }},

    {"common-frame", [] { return added(SceneDialogComm::create("help_img_0.png")); },
     [](const ScreenCheck& screen, engine::Node* node) {
         // The lobby under it has nodes of the same tags: look inside the frame.
         screen.expect({{"back",
                         screen.byTag(SceneDialogComm::TAG_BACK, node),
                         {Sample::kSysBackW / 2 + 10.425f, H - 40},
                         {Sample::kSysBackW, Sample::kSysBackH}},
                        {"diamond plus (6.95 from the right)",
                         screen.byTag(SceneDialogComm::TAG_MONEY_PLUS, node),
                         {W - 6.95f - Sample::kPlusW / 2, H - 40},
                         {}}});
         // The gold part is tested by its distance from its neighbour and not by fixed figures:
         // its plus button must not run into the diamond counter.
         screen.expectApart("gold plus", screen.byTag(SceneDialogComm::TAG_GOLD_PLUS, node), "diamond counter",
                            screen.byTag(SceneDialogComm::TAG_MONEY_LABEL, node));
     }},

    {"mail-list",
     [] {
         seedMailbox();
         return added(SceneDialogMail::create());
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* box = static_cast<SceneDialogMail*>(node);
         const float left = W / 2 - 450, bottom = H / 2 - 325;
         // The inner frame starts 35 in and 85 under the panel's top. The take-all button ends
         // flush with the frame's right edge, at innerLeft + 830.
         const float innerLeft = left + 35, innerTop = bottom + 650 - 85;
         const float takeX = innerLeft + 830 - Sample::kOkW / 2, buttonsY = bottom + Sample::kOkH / 2 + 18;
         // Rows are 120 high and begin 15 under the frame's top, so the first centre is 75 down
         // and the next is 120 lower.
         const float rowY = innerTop - 15 - 60;
         // The attachment is reached by its position among the row's children, so a child added
         // before it in the row shifts the index. It ends 20 before the row's right edge, and half
         // its shown width of 60 gives the centre.
         screen.expect({{"panel", box->getPanel(), {W / 2, H / 2}, {900, 650}},
                        {"inner frame", box->getInnerFrame(), {W / 2, innerTop - 455.0f / 2}, {830, 455}},
                        {"close (frame's top right)",
                         box->getCloseButton(),
                         {left + 900 - Sample::kCloseW / 2, bottom + 650 - Sample::kCloseH / 2},
                         {Sample::kCloseW, Sample::kCloseH}},
                        {"take all", box->getTakeAllButton(), {takeX, buttonsY}, {Sample::kOkW, Sample::kOkH}},
                        {"delete all (32 left of take all)",
                         box->getDeleteAllButton(),
                         {takeX - Sample::kOkW - 32, buttonsY},
                         {Sample::kOkW, Sample::kOkH}},
                        {"hint",
                         box->getHintPicture(),
                         {innerLeft + Sample::kMailHintW / 2, buttonsY},
                         {Sample::kMailHintW, Sample::kMailHintH}},
                        {"first row (at the top)", box->getRow(0), {W / 2, rowY}, {800, 120}},
                        {"second row", box->getRow(1), {W / 2, rowY - 120}, {800, 120}},
                        {"first row's first attachment (80 wide, at most 60)",
                         box->getRow(0)->getChildren()[0]->getChildren()[2],
                         {innerLeft + 15 + 800 - 20 - 30, rowY},
                         {60, 60}}});
     }},

    {"mail-reader", longMail,
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* reader = static_cast<DialogMailInfo*>(node);
         const float left = W / 2 - 350, bottom = H / 2 - 275;
         // The inner frame is 346 high and begins 92 under the panel's top, which leaves its lower
         // edge 112 above the panel's bottom.
         const float innerLeft = left + 25, innerBottom = bottom + 550 - 92 - 346, textLeft = innerLeft + 25;
         // Fatal, as the view is measured further down. A body that fits the window has no such
         // view, so the row depends on the long text.
         ASSERT_NE(reader->getBodyView(), nullptr) << "the long body scrolls";
         screen.expect({{"panel", reader->getPanel(), {W / 2, H / 2}, {700, 550}},
                        {"inner frame", reader->getInnerFrame(), {W / 2, innerBottom + 173}, {650, 346}},
                        {"delete",
                         reader->getDeleteButton(),
                         {left + 350 - 30 - Sample::kOkW / 2, bottom + 56},
                         {Sample::kOkW, Sample::kOkH}},
                        {"take",
                         reader->getTakeButton(),
                         {left + 350 + 30 + Sample::kOkW / 2, bottom + 56},
                         {Sample::kOkW, Sample::kOkH}},
                        {"close",
                         reader->getCloseButton(),
                         {left + 680 - Sample::kCloseW / 2, bottom + 519},
                         {Sample::kCloseW, Sample::kCloseH}},
                        {"attachments label (top-left at (25, 96))",
                         reader->getAttachmentsLabel(),
                         {kAny, innerBottom + 96 - reader->getAttachmentsLabel()->getContentSize().height / 2},
                         {}}});
         // Read from the label, because its width depends on the font and the attachments are
         // lined up after it.
         const float labelRight = textLeft + reader->getAttachmentsLabel()->getContentSize().width;
         // The attachments start 20 after the label and 80 apart, each placed by its lower left
         // corner. Half the shown size is added to reach the centre: 30 for the first, which is 60
         // wide, and 20 for the second, which is 40.
         screen.expect({{"first attachment (on the label's top)",
                         reader->getAttachment(0),
                         {labelRight + 20 + 30, innerBottom + 96 + 30},
                         {60, 60}},
                        {"second attachment (80 further)",
                         reader->getAttachment(1),
                         {labelRight + 20 + 80 + 20, innerBottom + 96 + 20},
                         {40, 40}}});
         // The window starts at the title's x, 125 into the inner frame (its right side passes the frame's).
         const float bodyTop = innerBottom + 346 - 30 - 40 - 5;
         // The window's top is 271 above the inner frame's bottom, and with a height of 165 it
         // ends at 106. That is 10 above the line at 96 on which the attachments stand.
         screen.expect({{"body window", reader->getBodyView(), {innerLeft + 125 + 280, bodyTop - 82.5f}, {560, 165}}});
     }},

    {"profile",
     [] {
         // The nickname is the user id written out, the state in which the change-nickname button
         // carries a red dot.
         profileseed::profile("10001");
         profileseed::heads(3, {1001});
         return added(SceneDialogRole::create());
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* role = static_cast<SceneDialogRole*>(node);
         // The frames are fractions of the screen and not fixed sizes, so the figures below follow
         // from these products. The inner frame's centre lies 25.5 under the outer one's.
         const float fw = W * 0.84f, fh = H * 0.91f, fl = W / 2 - fw / 2, fb = H / 2 - fh / 2;
         const float iw = W * 0.79f, ih = H * 0.71f, ib = fb + fh / 2 - 25.5f - ih / 2;
         const float il = W / 2 - iw / 2;
         // Three buttons with four equal gaps fill the inner width, but they are counted from the
         // outer frame's left edge.
         const float gap = (iw - 3 * Sample::kOkW) / 4, buttonY = ib + 95 - Sample::kOkH / 2;
         // Three columns with four gaps of 17, which is where the 68 comes from. The third centre
         // therefore lies two and a half columns and three gaps, 51, from the left.
         const float o = (iw - 68) / 3, cy = ib + ih / 2 + 47.5f, columnH = ih - 129;
         const float leftBottom = cy - columnH / 2;
         screen.expect({{"frame", role->getFrame(), {W / 2, H / 2}, {fw, fh}},
                        {"inner frame", role->getInnerFrame(), {W / 2, ib + ih / 2}, {iw, ih}},
                        {"change account",
                         role->getButton(SceneDialogRole::TAG_CHANGE_ACCOUNT),
                         {fl + gap + Sample::kOkW / 2, buttonY},
                         {Sample::kOkW, Sample::kOkH}},
                        {"change head (third)",
                         role->getButton(SceneDialogRole::TAG_CHANGE_HEAD),
                         {fl + gap + Sample::kOkW / 2 + 2 * (gap + Sample::kOkW), buttonY},
                         {}},
                        {"left column", role->getColumn(0), {il + o / 2 + 17, cy}, {o, columnH}},
                        {"right column", role->getColumn(2), {il + 5 * o / 2 + 51, cy}, {o, columnH}},
                        {"head frame",
                         role->getHeadFrame(),
                         {il + 17 + o / 2, leftBottom + 257},
                         {Sample::kRoleHeadFrame, Sample::kRoleHeadFrame}},
                        {"nickname (12 under the head frame)",
                         role->getNicknameLabel(),
                         {il + 17 + o / 2, leftBottom + 257 - Sample::kRoleHeadFrame / 2 - 12 -
                                               role->getNicknameLabel()->getContentSize().height / 2},
                         {}}});
         engine::Node* nick = role->getButton(SceneDialogRole::TAG_CHANGE_NICK);
         EXPECT_NE(nick->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr) << "the nickname is still the id";
         // The change-account button has its place checked above, so this shows that the nickname
         // button beside it does not overlap it.
         screen.expectApart("change account", role->getButton(SceneDialogRole::TAG_CHANGE_ACCOUNT), "change nickname",
                            nick);
     }},

    {"head-choice",
     [] {
         profileseed::profile("Swift Fox", 1002);
         // Nine heads are listed, so the grid needs more than two rows of four. The current head,
         // 1002, is the second cell, which is where the selection frame is expected.
         profileseed::heads(9, {1001, 1002, 1006});
         // Head 1006 is the sixth of the table, so its new-head dot is looked for on cell 5.
         PlayerLocalDataManager::getInstance()->appendNewHead(1006);
         return added(DialogChoseHead::create());
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* heads = static_cast<DialogChoseHead*>(node);
         const float left = W / 2 - 322.5f, bottom = H / 2 - 245;
         const float innerLeft = left + 25, innerBottom = bottom + 112;
         // Four columns of 135 make 540, centred on an inner frame 595 wide, so the grid starts
         // 27.5 in. Two rows of 118 make the window 236 high, and the first row hangs from its
         // top.
         const float gridLeft = innerLeft + 297.5f - 270, viewTop = innerBottom + 5 + 236;
         // Cells are drawn at 84 percent: the 120 wide frame becomes 100.8 and the selection frame
         // of 110 becomes 92.4.
         const float cell = Sample::kRoleHeadFrame * 0.84f;
         screen.expect({{"panel", heads->getPanel(), {W / 2, H / 2}, {645, 490}},
                        {"inner frame", heads->getInnerFrame(), {W / 2, innerBottom + 143}, {595, 286}},
                        {"OK", heads->getOkButton(), {W / 2, bottom + 56}, {Sample::kOkW, Sample::kOkH}},
                        {"first cell (top left)", heads->getCell(0), {gridLeft + 67.5f, viewTop - 59}, {cell, cell}},
                        {"fourth cell", heads->getCell(3), {gridLeft + 67.5f + 3 * 135, viewTop - 59}, {}},
                        {"fifth cell (second row)", heads->getCell(4), {gridLeft + 67.5f, viewTop - 59 - 118}, {}},
                        {"selection (the current head)",
                         heads->getSelectionFrame(),
                         {gridLeft + 67.5f + 135, viewTop - 59},
                         {110 * 0.84f, 110 * 0.84f}}});
         EXPECT_NE(heads->getCell(5)->getChildByTag(DialogChoseHead::TAG_NEW_DOT), nullptr);
     }},

    {"name-choice",
     [] {
         // Seeded before the dialog is built; the count of 2 is what its label must read.
         profileseed::renameCards(2);
         return added(DialogChoseName::create(nullptr));
     },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* names = static_cast<DialogChoseName*>(node);
         const float bottom = H / 2 - 245, innerY = bottom + 112 + 143;
         // The cards label ends at the centre line, so its centre is half its own width to the
         // left. That width is read from the label because it depends on the font.
         screen.expect({{"panel", names->getPanel(), {W / 2, H / 2}, {645, 490}},
                        {"input frame", names->getInputFrame(), {W / 2, innerY}, {430, 60}},
                        {"edit field", names->getField(), {W / 2, innerY}, {380, 60}},
                        {"hint (37 above the input)", names->getTitleHint(), {W / 2, innerY + 30 + 37}, {}},
                        {"cards label (ends at the centre)",
                         names->getCardsLabel(),
                         {W / 2 - names->getCardsLabel()->getContentSize().width / 2, innerY - 30 - 37},
                         {}},
                        {"dice (at the input's right edge)",
                         names->getDiceButton(),
                         {W / 2 + 215 + Sample::kDiceW / 2, innerY},
                         {Sample::kDiceW, Sample::kDiceH}},
                        {"OK", names->getOkButton(), {W / 2, bottom + 56}, {Sample::kOkW, Sample::kOkH}}});
         EXPECT_EQ(static_cast<engine::Label*>(names->getCardCount())->getString(), "x 2");
         // The name is rolled, so its text cannot be predicted and the test asks just that there
         // is one.
         EXPECT_FALSE(names->getName().empty()) << "a rolled name is in place";
     }},
    {"shop-sprites", [] { return shopgallery::openShop(SceneDialogShop::TYPE_SPRITE); }, shopgallery::checkShopSprites},

    {"shop-props", [] { return shopgallery::openShop(3); }, shopgallery::checkShopProps},

    {"shop-offers", [] { return shopgallery::openShop(SceneDialogShop::TYPE_SPECIAL); }, shopgallery::checkShopSpecial},

    {"purchase-popup", shopgallery::openPurchase, shopgallery::checkPurchase},

    {"sprite-info", [] { return shopgallery::openSpriteInfo(false); },
     [](const ScreenCheck& screen, engine::Node* node) { shopgallery::checkSpriteInfo(screen, node, false); }},

    {"sprite-info-attributes", [] { return shopgallery::openSpriteInfo(true); },
     [](const ScreenCheck& screen, engine::Node* node) { shopgallery::checkSpriteInfo(screen, node, true); }},

    {"top-up-list", shopgallery::openTopUp, shopgallery::checkTopUp},

    {"first-top-up", [] { return shopgallery::added(DialogFirstCharge::create()); }, shopgallery::checkFirstCharge},

    {"season-awards", seasonAwards, checkSeasonAwards},
    {"rankings", rankings, checkRankings},
    {"mastery-ranking", masteryRanking, checkMasteryRanking},

    {"friends-panel", [] { return socialseed::settled(socialseed::friendsPanel()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* panel = static_cast<SceneDialogFriend*>(node);
         const float left = W - 610, bottom = 12.5f, cLeft = left + 17.5f, cBottom = bottom + 15;
         // The window shows four and a half rows, so one is 480 / 4.5, about 106.7 high.
         const float viewTop = cBottom + 600 - 15, rowH = 480 / 4.5f;
         // A row's background is 88 high and stands at the bottom of its row, so its centre is 44
         // above the row's lower edge. About 18.7 stays free between two backgrounds.
         const float rowY = viewTop - rowH + 44, rowLeft = cLeft + 10 + 5;
         // Fatal, because the two rows are looked up by player and used directly: one friend, and
         // one request below.
         ASSERT_EQ(panel->getRows().size(), 2u);
         FriendRow* top = panel->findRow(socialseed::kOwl);
         screen.expect(
             {{"background", panel->getBackground(), {left + 305, bottom + 362.5f}, {610, 725}},
              {"friends tab",
               panel->getTab(SceneDialogFriend::TAB_FRIENDS),
               {left + 17 + Sample::kTabW / 2, bottom + 725 - 97 + Sample::kTabH / 2},
               {Sample::kTabW, Sample::kTabH}},
              {"nearby tab", panel->getTab(SceneDialogFriend::TAB_NEARBY), {left + 215 + Sample::kTabW / 2, kAny}, {}},
              {"list background", panel->getListBackground(), {left + 305, cBottom + 345}, {575, 510}},
              {"add-friend button",
               panel->getButton(SceneDialogFriend::TAG_ADD_FRIEND),
               {cLeft + 575 / 4.0f + 5, cBottom + 45},
               {Sample::kOkW, Sample::kOkH}},
              {"delete-mode button",
               panel->getButton(SceneDialogFriend::TAG_DELETE_MODE),
               {cLeft + 575 * 3 / 4.0f - 5, cBottom + 45},
               {Sample::kOkW, Sample::kOkH}},
              {"online friend's row on top", top->getBackground(), {left + 305, rowY}, {545, 88}},
              {"its head", top->getHead(), {rowLeft + Sample::kHeadFrame / 2 + 30, rowY}, {kAny, kAny}},
              {"its chat button",
               top->getButton(FriendRow::TAG_CHAT),
               {rowLeft + 545 - 90 + 20 + Sample::kFriendIcon, rowY},
               {2 * Sample::kFriendIcon, 88}},
              {"the request's row below",
               panel->findRow(socialseed::kElk)->getBackground(),
               {left + 305, rowY - rowH},
               {545, 88}}});
         EXPECT_NE(top->getButton(FriendRow::TAG_CHAT)->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr)
             << "the unread dot";
     }},

    {"private-chat", [] { return socialseed::settled(socialseed::privateChat()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* chat = static_cast<DialogChat*>(node);
         const float left = W - 610, bottom = 12.5f, listLeft = left + 17.5f, listBottom = bottom + 25;
         // The bottom margins, the input strip of 66, a gap of 15 and the list of 494 add up to
         // the top of the list, from which the bubbles hang.
         const float viewTop = listBottom + 66 + 15 + 494;
         // Fatal, since the bubbles of both items are read below: item 0 is the friend's message
         // and item 1 the player's own.
         ASSERT_EQ(chat->getItems().size(), 2u);
         const float frame = Sample::kHeadFrame;
         // The two sides mirror each other. From the edge of an item 545 wide come the head frame
         // of 90, a gap of 9 and half a bubble, 55. The own message is measured from the right
         // edge and lies 120 lower, so 20 stays free between bubbles 100 high.
         screen.expect(
             {{"background", chat->getBackground(), {left + 305, bottom + 362.5f}, {610, 725}},
              {"title bar", chat->getTitleBar(), {left + 305, bottom + 725 - 15 - 30}, {520, 60}},
              {"list background", chat->getListBackground(), {left + 305, listBottom + 295}, {575, 590}},
              {"input strip", chat->getStrip(), {left + 305, listBottom + 37}, {571, 66}},
              {"send button", chat->getSendButton(), {listLeft + 2 + 571 - 60 - 25, listBottom + 37}, {120, 50}},
              {"list", chat->getListView(), {left + 305, listBottom + 81 + 247}, {kAny, kAny}},
              {"friend's bubble (left, at the top)",
               DialogChat::bubbleOf(chat->getItems()[0]),
               {listLeft + 15 + frame + 9 + 55, viewTop - 50},
               {110, 100}},
              {"own bubble (right, below)",
               DialogChat::bubbleOf(chat->getItems()[1]),
               {listLeft + 15 + 545 - frame - 9 - 55, viewTop - 120 - 50},
               {110, 100}}});
     }},

    {"world-chat", [] { return socialseed::settled(socialseed::worldChat()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* world = static_cast<DialogWorldMsg*>(node);
         // The table is 421 wide around x 238, so its left edge is at 27.5. The panel stands on
         // the lower left corner of the screen and takes 85 percent of its height.
         const float h = H * 0.85f, tableLeft = 238 - 421.0f / 2;
         // Items 1 and 2 are read below, so at least three are needed; more would do no harm.
         ASSERT_GE(world->getItems().size(), 3u);
         // The line area leaves 75 above and 85 below. Its long expression for y comes to h / 2,
         // the same centre as the table's. Heads are 40 in from the table's edge, on the left for
         // others and on the right for the player.
         screen.expect({{"background", world->getBackground(), {238, h / 2}, {476, h}},
                        {"title", world->getTitle(), {238, h - 35 - 5}, {460, 70}},
                        {"line area", world->getLineArea(), {238, h - 75 - (h - 75 - 85) / 2 - 5 + 0}, {446, h - 160}},
                        {"table", world->getTable(), {238, h / 2}, {kAny, kAny}},
                        {"input", world->getInputFrame(), {190, 42}, {340, 43}},
                        {"send", world->getSendButton(), {238 + 180, 42}, {100, 50}},
                        {"another player's head (left)",
                         DialogWorldMsg::headOf(world->getItems()[1]),
                         {tableLeft + 40, kAny},
                         {70, kAny}},
                        {"own head (right)",
                         DialogWorldMsg::headOf(world->getItems()[2]),
                         {tableLeft + 421 - 40, kAny},
                         {70, kAny}}});
         // A bubble's size follows its text, so it is required to stay within the table and gets
         // no fixed figures.
         screen.expectInside("own bubble", DialogWorldMsg::bubbleOf(world->getItems()[2]), "table", world->getTable());
     }},

    {"add-friend", [] { return added(DialogAddFriend::create()); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* popup = static_cast<DialogAddFriend*>(node);
         const float left = W / 2 - 272.5f, bottom = H / 2 - 200;
         // The inner panel is 196 high around 210, so it ends 112 above the panel's bottom. The OK
         // button, 76 high around 56, reaches up to 94 and stays below it.
         screen.expect({{"panel", popup->getPanel(), {W / 2, H / 2}, {545, 400}},
                        {"inner panel", popup->getInnerPanel(), {W / 2, bottom + 210}, {495, 196}},
                        {"input", popup->getInputFrame(), {W / 2, bottom + 210}, {430, 60}},
                        {"field", popup->getField(), {W / 2, bottom + 210}, {380, 60}},
                        {"OK", popup->getOkButton(), {W / 2, bottom + 56}, {Sample::kOkW, Sample::kOkH}},
                        {"close",
                         popup->getCloseButton(),
                         {left + 545 - Sample::kCloseW / 2, bottom + 369},
                         {Sample::kCloseW, Sample::kCloseH}}});
     }},

    {"add-friend-confirm", [] { return added(DialogNewAddFriend::create(100003, "Bold Hare")); },
     [](const ScreenCheck& screen, engine::Node* node) {
         auto* popup = static_cast<DialogNewAddFriend*>(node);
         const float left = W / 2 - 282.5f, bottom = H / 2 - 181;
         // The two buttons are 160 wide with their inner edges 50 from the centre, so their own
         // centres are 80 + 50 = 130 to either side and a gap of 100 lies between them.
         screen.expect({{"panel", popup->getPanel(), {W / 2, H / 2}, {565, 362}},
                        {"white panel", popup->getWhitePanel(), {W / 2, bottom + 362 - 70 - 98.5f}, {515, 197}},
                        {"question", popup->getQuestion(), {W / 2, bottom + 362 - 70 - 98.5f}, {kAny, kAny}},
                        {"confirm", popup->getSureButton(), {W / 2 + 80 + 50, bottom + 52.5f}, {160, 60}},
                        {"cancel", popup->getCancelButton(), {W / 2 - 80 - 50, bottom + 52.5f}, {160, 60}},
                        {"close", popup->getCloseButton(), {left + 565 - Sample::kCloseW / 2, bottom + 362 - 35}, {}}});
     }},

    {"sprite-choice-single", selectgallery::openSingle, selectgallery::checkSingle},
    {"sprite-choice-team", selectgallery::openTeam, selectgallery::checkTeam},
    {"sprite-choice-older", selectgallery::openOlder, selectgallery::checkOlder},
    {"tasks", tasks, checkTasks},
    {"help-pages", helpgallery::openHelp, helpgallery::checkPages},
    {"help-props", helpgallery::openProps, helpgallery::checkProps},
    {"match-overlay", matchgallery::matchOverlay, matchgallery::checkMatchOverlay},

    {"match-overlay-tutorial", matchgallery::tutorialOverlay, matchgallery::checkTutorialOverlay},

    {"mode-picker", matchgallery::modePicker, matchgallery::checkModePicker},

    {"team-room", [] { return matchgallery::teamRoom(61); },
     [](const ScreenCheck& screen, engine::Node* node) { matchgallery::checkTeamRoom(screen, node, true); }},

    {"team-room-three", [] { return matchgallery::teamRoom(81); },
     [](const ScreenCheck& screen, engine::Node* node) { matchgallery::checkTeamRoom(screen, node, false); }},

    {"invitation", matchgallery::invitation, matchgallery::checkInvitation},

    {"invitation-name-menu", matchgallery::nameMenu, matchgallery::checkNameMenu},
};

// Brings up a real main scene for each row of the table. The offscreen context comes first, then
// the sheets, then the data, and the scene is made last, so that lobby and dialogs find all of it
// in place.
class LobbyGallery : public AppTest, public ::testing::WithParamInterface<GalleryScreen> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Reset here and again in TearDown, so a row neither starts with the sheet state of the
        // one before nor passes on its own.
        SheetRefs::reset();
        // When this fails, SetUp ends and the row's test body is skipped, but TearDown still runs.
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        // Every row's key elements must be drawn too, not only placed.
        screen.checkDrawnToo(true);
        SceneUtil::loadStartSheets();
        // The profile and catalogue must be there before the main scene is built and any dialog
        // opens on it.
        seed();
        director()->runWithScene(SceneMain::createScene());
        director()->step(0);
    }
    void TearDown() override
    {
        SheetRefs::reset();
        AppTest::TearDown();
    }

    static void seed()
    {
        qv::obj_user user;
        user.set_userid(10001);
        user.set_nickname("Swift Fox");
        user.set_level(3);
        user.set_gold(12500);
        user.set_money(320);
        GameManager::getInstance()->getGameUser()->setGameUserdata(user);

        // The box lists three articles, and the middle one is left out of the catalogue below. The
        // box-contents row relies on that for its gap in slot 1.
        qv::obj_articles_box contents;
        for (int id : {kGold, kUnknown, kDiamonds}) {
            qv::obj_articles_boxitem* item = contents.add_items();
            item->set_articleid(id);
            item->set_mincount(1);
            item->set_maxcount(id == kGold ? 300 : 5);
            item->set_rate(100);
        }
        qv::rsp_articles reply;
        reply.set_userid(10001);
        struct Row {
            int id;
            const char* name;
            const char* icon;
            // A std::string and not a char pointer, because the serialized box is binary: it may
            // hold zero bytes, and a pointer would cut it at the first.
            std::string extdata;
        };
        for (const Row& row : {Row{kGold, "Gold", "icon_gold", ""}, Row{kDiamonds, "Diamonds", "icon_diamond", ""},
                               Row{kBox, "Gift box", "box_gift", contents.SerializeAsString()}}) {
            qv::obj_articles* a = reply.add_articles();
            a->set_articlesid(row.id);
            a->set_name(row.name);
            a->set_desc("Holds gold and diamonds.");
            a->set_icon(row.icon);
            // Gold and diamonds carry no extra data, so their field stays unset and is not sent as
            // an empty value.
            if (!row.extdata.empty()) a->set_extdata(row.extdata);
        }
        GameArticleManager::getInstance()->onRspArticles(reply);
    }

    ScreenCheck screen;
};

TEST_P(LobbyGallery, ScreenKeepsItsLayout)
{
    const GalleryScreen& entry = GetParam();
    engine::Node* node = entry.open();
    // Fatal, since the check would cast and use the node. The row's name is added to the message.
    ASSERT_NE(node, nullptr) << entry.name;
    // Three frames of a sixtieth, 0.05 seconds in all, let the new screen enter and take its
    // layout before anything is measured.
    stepFrames(3, 1.0f / 60);
    entry.check(screen, node);
    // Runs after the check even if that failed, so the picture of a broken layout is taken too. An
    // empty result counts as a failure.
    EXPECT_FALSE(screen.screenshot(std::string("lobby-") + entry.name).empty());
}

// Makes one test for each row, so a new row in the table needs no other registration.
INSTANTIATE_TEST_SUITE_P(Screens, LobbyGallery, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<GalleryScreen>& info) {
                             std::string name = info.param.name;
                             // The test framework does not accept hyphens in a parameter's name,
                             // so star-upgrade-list becomes star_upgrade_list. The row itself is
                             // unchanged, as the loop works on a copy.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
