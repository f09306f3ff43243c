// The lobby's full-window top-up list: the day's special offer on the left (bought while it has not
// been used today), the ordinary offers three to a row on the right. Buying sends an order to the
// game server; an accepted order goes to the platform payment through the payment bridge. The
// diamonds come from the server's pushes (profile, top-up state), not from the payment's result.
#pragma once

#include "dialog/GridTableSource.h"
#include "dialog/ModalLayer.h"

#include <vector>

class LobbyFrame;
struct QuorGameObjChargeItem;
namespace qv {
class rsp_charge_list;
class rsp_charge_order;
class rsp_mycharge;
}  // namespace qv
namespace engine {
class Label;
class MenuItem;
class Node;
class TableView;
}  // namespace engine

class SceneDialogCharge : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int TAG_CLOSE = 300001;
    static constexpr int TAG_OFFER_BUTTON = 300100;  // an ordinary offer's buy button
    static constexpr int TEXT_BUY = 153;
    static constexpr int TEXT_SPECIAL_OPEN = 219;
    static constexpr int TEXT_SPECIAL_USED = 220;
    static constexpr int PER_ROW = 3;
    static constexpr int ARTICLE_DIAMONDS = 800002;

    // A top-up offer as the list shows and orders it: copied from the manager's record.
    struct Offer {
        int chargeid = 0;
        int money = 0;
        int userdiamond = 0;
        int givediamond = 0;
        std::string img;
    };

    static SceneDialogCharge* create();
    bool init() override;

    void createSpecial();
    void onClickNormal(const Offer& offer);
    void onClickSpecial(const Offer& offer);
    void gotoCharge(const Offer& offer);

    bool onRspChargeList(const qv::rsp_charge_list& list);
    bool onRspMyCharge(const qv::rsp_mycharge& state);
    bool onRspOrder(const qv::rsp_charge_order& reply);
    // The payment bridge's result: the outcome arrives through the server's pushes instead.
    static void onChargeCallBack(void* userData, int code, void* data);

    // "￥ %d" of money / 100.
    static std::string priceText(int money);

    const std::vector<Offer>& getSpecialList() const { return m_special; }
    const std::vector<Offer>& getNormalList() const { return m_normal; }
    engine::TableView* getTable() const { return m_table; }
    engine::Node* getLeftPanel() const { return m_left; }
    engine::Node* getSpecialArea() const { return m_area; }
    engine::Node* getListFrame() const { return m_listFrame; }
    engine::MenuItem* getSpecialButton() const { return m_specialButton; }
    engine::Label* getSpecialNote() const { return m_note; }
    LobbyFrame* getFrame() const { return m_frame; }
    int getOrderChargeId() const { return m_orderChargeId; }

    SceneDialogCharge();

private:
    void refillLists();
    engine::Node* createNormalItem(const Offer& offer);

    std::vector<Offer> m_special;
    std::vector<Offer> m_normal;
    engine::Node* m_area = nullptr;
    engine::Node* m_left = nullptr;
    engine::Node* m_listFrame = nullptr;
    engine::TableView* m_table = nullptr;
    GridTableSource m_source;
    int m_orderChargeId = 0;
    engine::MenuItem* m_specialButton = nullptr;
    engine::Label* m_note = nullptr;
    LobbyFrame* m_frame = nullptr;
};
