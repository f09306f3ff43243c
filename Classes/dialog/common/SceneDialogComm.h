// A generic full-window frame for a lobby scene dialog, with its own look: a background, a black top
// bar with a back button, a title picture chosen by the caller, and the player's gold and diamond
// counters with plus buttons that open the shop and the top-up list. The counters follow the profile
// pushes. (The other scene dialogs use the lobby frame, LobbyFrame.)
#pragma once

#include "dialog/ModalLayer.h"

namespace qv {
class obj_user;
}  // namespace qv

namespace engine {
class Menu;
}

class SceneDialogComm : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int TAG_BACK = 100001;
    static constexpr int TAG_GOLD_PLUS = 100002;
    static constexpr int TAG_MONEY_PLUS = 100003;
    static constexpr int TAG_GOLD_LABEL = 200001;
    static constexpr int TAG_MONEY_LABEL = 200002;
    static constexpr float BAR_HEIGHT = 80;

    // `title`: the sprite-frame name of the title picture.
    static SceneDialogComm* create(const char* title);
    virtual bool init(const char* title);

    // The frame's buttons, by the sender's tag.
    virtual void onSceneCommMenuCallback(engine::Node* sender);
    // The profile push: the gold label follows `gold`, the diamond label `money`, each only when the
    // push carries it.
    bool onRspObjUser(const qv::obj_user& user);

    engine::Menu* getMenu() const { return m_menu; }
    float getBarHeight() const { return m_barHeight; }

protected:
    // Every key release is handled; the back key closes with the click unless the matchmaking overlay
    // is open in the dialog layer.
    void onBackKey() override;

private:
    // One counter (frame, icon on its left edge, plus button on its right edge, count label at its
    // centre) with its frame centred at (frameX, y); returns the frame's left edge.
    float addCounter(float frameX, float y, const char* icon, int buttonTag, int labelTag, int value);

    engine::Menu* m_menu = nullptr;
    float m_barHeight = BAR_HEIGHT;
};
