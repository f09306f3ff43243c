// The seven-day login rewards: seven day cards (days 1 to 4 above, 5 to 7 below, day 7 wide), each
// with its rewards, a veil with a mark on the days whose reward is no longer open, a frame on today's
// card and a take button for today's reward.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Node;
}
namespace qv {
class rsp_myseven;
class rsp_take_seven_award;
}  // namespace qv

class DialogSevenDay : public ModalLayer {
public:
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 1080;
    static constexpr float PANEL_HEIGHT = 636;
    static constexpr int DAYS = 7;
    static constexpr int ARTICLE_HEAD = 821006;  // shown without a count

    static DialogSevenDay* create();
    bool init() override { return initItem(); }
    bool initItem();

    // Moves the today frame and redraws every card.
    void initContent();
    bool onRspMySeven(const qv::rsp_myseven& reply);
    // A take reply: a taken reward redraws the cards and says so.
    bool onRsqTakeSevenAward(const qv::rsp_take_seven_award& reply);
    // Take: refused with a toast when today's record exists and is not open; sent otherwise.
    void onClickTake(engine::Node* sender);
    void onClickClose(engine::Node* sender);
    void onClickItem(engine::Node*) {}

    // Where reward `index` of `count` stands on a card `cardWidth` wide.
    static float rewardX(int index, int count, float cardWidth);
    // True for the featured days (their own title colour, digits and labels).
    static bool isFeatured(int day) { return day == 2 || day == 7; }

    engine::Node* getPanel() const { return m_panel; }
    // Day `day`'s card (1 to 7), or null.
    engine::Node* getCard(int day) const;
    engine::Node* getTodayFrame() const { return m_todayFrame; }
    engine::Node* getTakeButton() const { return m_take; }
    engine::Node* getCloseButton() const { return m_closeButton; }

    // Names of what a card holds.
    static constexpr const char* VEIL = "veil";
    static constexpr const char* REWARD = "reward";

private:
    void drawCard(int day);

    engine::Node* m_panel = nullptr;
    engine::Node* m_cards[DAYS] = {};
    engine::Node* m_todayFrame = nullptr;
    engine::Node* m_take = nullptr;
    engine::Node* m_closeButton = nullptr;
};
