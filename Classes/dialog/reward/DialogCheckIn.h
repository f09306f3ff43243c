// The daily check-in board: one card per day record of the calendar, seven columns, each with the
// day's rewards; a taken mark on the days already taken and a frame on today's card; a button that
// checks in for today. A successful check-in for today shows today's rewards with the rewards list.
#pragma once

#include "dialog/ModalLayer.h"

#include <vector>

namespace engine {
class Node;
}
struct QuorGameObjCheckinItem;
namespace qv {
class rsp_checkin;
class rsp_mycheckin;
}  // namespace qv

class DialogCheckIn : public ModalLayer {
public:
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 1170;
    static constexpr float PANEL_HEIGHT = 655;
    static constexpr float STRIP_HEIGHT = 140;
    static constexpr float ICON_WIDTH = 70;

    // How one day's card is marked, for day `day` when today is `today` with status `todayStatus`.
    struct DayMarks {
        bool taken;
        bool today;
    };
    static DayMarks marksOf(int day, int today, int todayStatus);

    DialogCheckIn();
    static DialogCheckIn* create();
    bool init() override { return initItem(); }
    bool initItem();
    ~DialogCheckIn() override;

    // Rebuilds the day board from the manager.
    void initContent();
    // The check-in button: the click, the waiting block, the check-in for today.
    void onClickGet(engine::Node* sender);
    // The close button: closes without a sound.
    void onClickClose(engine::Node* sender);
    // Every calendar reply the manager handled: the board refreshes, no rewards list.
    bool onRspMyCheckIn(const qv::rsp_mycheckin& reply);
    // Every check-in reply the manager handled: the board refreshes, and a successful check-in for
    // today shows today's rewards.
    bool onRspCheckIn(const qv::rsp_checkin& reply);

    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getBoard() const { return m_board; }
    engine::Node* getGetButton() const { return m_getButton; }
    engine::Node* getCloseButton() const { return m_closeButton; }
    engine::Node* getTakenPicture() const { return m_taken; }
    engine::Node* getOpenBanner() const { return m_bannerOpen; }
    engine::Node* getTakenBanner() const { return m_bannerTaken; }
    // The card of the day record at `position`, or null.
    engine::Node* getCard(int position) const;

    // Names of the marks a card carries.
    static constexpr const char* TAKEN_MARK = "taken";
    static constexpr const char* TODAY_MARK = "today";

private:
    // The building steps, in order: the panel, its title strip, the two buttons (returns the
    // check-in button's top), the figure and the banner (returns the figure's bottom).
    void initPanel();
    void initTitleStrip();
    float initButtons();
    float initBanner();
    void showTodayStatus(int status);
    // A day card's award pictures and counts, and its taken and today marks.
    static void addAwards(engine::Node* card, const QuorGameObjCheckinItem& day);
    static void addMarks(engine::Node* card, const DayMarks& marks);
    // The overlay goes, today's rewards show when `rewards`, the board follows the manager.
    void refresh(bool rewards);

    engine::Node* m_panel = nullptr;
    engine::Node* m_board = nullptr;
    engine::Node* m_getButton = nullptr;
    engine::Node* m_closeButton = nullptr;
    engine::Node* m_taken = nullptr;
    engine::Node* m_bannerOpen = nullptr;
    engine::Node* m_bannerTaken = nullptr;
    std::vector<engine::Node*> m_cards;
};
