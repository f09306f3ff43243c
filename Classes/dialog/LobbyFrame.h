// The full-window frame of the lobby's scene dialogs (rankings, help, shop, top-up, star list, and
// with variations the profile, team room and sprite choice): the background "res/main_bg1.jpg" at the
// window centre with the lobby's decoration, the two title bars "other/commTitleBg.png" along the top
// (the right one mirrored, its right edge at the window's), the dialog's title picture, the back button
// "comm_img_25.png" (right edge 25 from the right, top 5 below the top; sound 1, closes the screen) and
// the currency strip left of it (GameComm::createGoldAndDiamond at back left - 35, back y + 5). While
// on stage the strip follows the profile push (gold, diamonds) and the owned-articles push (star-up
// stones); it takes both listeners back when it leaves the stage.
//
// How a screen uses it: addChild(LobbyFrame::create(spec), z) as the first child of its ModalLayer,
// with the screen's own tags in `spec`; its own content goes above. The strip's diamond "+" opens
// the top-up list; setButtonHandler() lets the screen answer a tag first.
#pragma once

#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace qv {
class obj_user;
}  // namespace qv

class GameDelegateBase;
namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

struct LobbyFrameSpec {
    bool background = true;
    bool titleBars = true;
    // The title bars' sheet frame (the shop's own); the picture file "other/commTitleBg.png" when empty.
    std::string titleBarFrame;
    // The title frame; none when empty. Centred at the top, or with its top-left corner at the
    // window's when titleAtLeft.
    std::string titleFrame;
    bool titleAtLeft = false;
    int menuTag = 300000;
    int backTag = 300001;
    bool currencyStrip = true;
    int goldLabelTag = 400001;
    int moneyLabelTag = 400002;
    int stoneLabelTag = 400003;  // -1: no stone counter
    int goldButtonTag = 300002;
    int moneyButtonTag = 300003;  // -1: no diamond "+"
    int stoneButtonTag = 300004;
};

class LobbyFrame : public engine::Node {
public:
    using engine::Node::init;
    static LobbyFrame* create(const LobbyFrameSpec& spec);
    bool init(const LobbyFrameSpec& spec);

    // Runs first for every button of the frame; returning true skips the default (back: sound 1 and
    // close the screen; diamond "+": the top-up list; gold and stone "+": nothing).
    void setButtonHandler(std::function<bool(int tag)> handler) { m_handler = std::move(handler); }

    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItem* getBackButton() const { return m_back; }
    engine::Sprite* getTitle() const { return m_title; }
    engine::Label* getGoldLabel() const;
    engine::Label* getMoneyLabel() const;
    engine::Label* getStoneLabel() const;
    const LobbyFrameSpec& getSpec() const { return m_spec; }

    void onEnter() override;
    void onExit() override;

    // The pushes, as the managers deliver them (true).
    bool onRspObjUser(const qv::obj_user& objUser);
    bool onRspMyArticles(void* unused);

private:
    void onButton(engine::Node* sender);
    void refreshAll();
    void detach();

    LobbyFrameSpec m_spec;
    engine::Menu* m_menu = nullptr;
    engine::MenuItem* m_back = nullptr;
    engine::Sprite* m_title = nullptr;
    GameDelegateBase* m_profileListener = nullptr;  // owned by the hall manager while listed
    GameDelegateBase* m_articleListener = nullptr;  // owned by the article manager while listed
    std::function<bool(int)> m_handler;
};
