// The invitation pop-up of the world chat. Until the team room's pop-up is part of this build, a plain
// panel with the player's name stands in for it and closes on a tap outside.
#include "dialog/friends/InviteRoad.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"

#include "core/GameComm.h"
#include "dialog/ModalLayer.h"
#include "scene/SceneUtil.h"

namespace {

class InvitePopupStandIn : public ModalLayer {
public:
    static constexpr float WIDTH = 120;
    static constexpr float HEIGHT = 110;

    bool init(const char* name)
    {
        if (!initModal(-1, BackKey::PassThrough)) return false;
        setContentSize(engine::Size(WIDTH, HEIGHT));
        auto* panel = engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 5, 5));
        panel->setContentSize(getContentSize());
        panel->setPosition(WIDTH / 2, HEIGHT / 2);
        addChild(panel);
        engine::Label* label = SceneUtil::label(name ? name : "", 20);
        label->setPosition(WIDTH / 2, HEIGHT / 2);
        panel->addChild(label);
        closeOnTapOutside(panel);
        return true;
    }
    using DialogBase::init;
};

}  // namespace

namespace InviteRoad {

engine::Node* openInvitePopup(int, const char* name, float leftX, float centreY)
{
    auto* popup = engine::createAutoreleased<InvitePopupStandIn>(name);
    if (!popup) return nullptr;
    popup->setPosition(leftX, centreY - popup->getContentSize().height / 2);
    GameComm::addDialogSceneToMainLayer(popup);
    return popup;
}

}  // namespace InviteRoad
