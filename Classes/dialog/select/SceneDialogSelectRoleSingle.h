// The sprite choice of a single-player battle room: every open sprite in a two-column list (owned,
// then free, then the rest greyed out), the picked sprite's info lines and previews of its two active
// skills, the player's card, the room countdown and the enter button that makes the pick final. The
// first sprite is picked silently when the screen opens; each pick is sent as a provisional choice.
// The battle start pushes the battle scene and closes the screen. In the tutorial form a mask leads
// the player through one pick and the enter button into the offline tutorial battle.
#pragma once

#include "dialog/select/SelectRoleBase.h"

namespace engine {
class MenuItem;
}

class SceneDialogSelectRoleSingle : public SelectRoleBase {
public:
    using SelectRoleBase::init;
    static constexpr int TAG_ENTER = 210002;
    static constexpr int TEXT_ENTER = 8;
    static constexpr int TEXT_GUIDE_PICK = 265;
    static constexpr int TEXT_GUIDE_ENTER = 266;
    static constexpr int Z_GUIDE = 100;
    static constexpr float CARD_HEAD_MARGIN = 5;

    // `guide`: the tutorial form. Tagged 9100015; autoreleased; null when it cannot be built.
    static SceneDialogSelectRoleSingle* create(bool guide);
    bool init(bool guide);

    // The header text of the current state: tutorial 348; mode 11: 345; mode 21: 344; others 346.
    static int headerTextId(bool guide, int modeId);

    void onClickSelectRole(engine::Node* item) override;
    void onMenuCallback(engine::Node* sender);
    void createGuideForSelect();
    void createGuideForClickEnter();
    bool onGuideSelectRole(void* layer);
    bool onGuideClickEnter(void* layer);

    bool isGuide() const { return m_guide; }
    engine::MenuItem* getEnterButton() const { return enterButton; }
    engine::MenuItem* getCardItem() const { return cardItem; }
    // The tutorial mask now shown, or null.
    engine::Node* getGuideMask() const { return m_guideMask; }

    SceneDialogSelectRoleSingle() = default;

private:
    void buildEnterButton();
    void buildCard();
    void showGuideMask(engine::Node* target, int textId, const engine::Vec2& side, GameDelegateBase* callback);

    bool m_guide = false;
    engine::MenuItem* enterButton = nullptr;
    engine::MenuItem* cardItem = nullptr;
    engine::Node* m_guideMask = nullptr;
};
