// The framed pop-up's pieces, laid out from the screen's layout figures.
#include "dialog/FramedPopup.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "dialog/LobbyIds.h"
#include "dialog/ModalLayer.h"
#include "scene/SceneUtil.h"

// Stacks the pop-up's nodes under one frame: the optional inner panel and title plate first, then
// a menu at z 1 that holds the buttons above them. The returned struct is a set of plain pointers
// to those nodes, and a part the spec turns off stays null in it. buildTitled runs build with the
// plate switched off, then moves the close button and adds its own plate and title picture on a
// shared title line. The default button answers capture the raw owner pointer, so the owner must
// outlive the buttons.
FramedPopup FramedPopup::build(ModalLayer* owner, const FramedPopupSpec& spec,
                               std::function<void(engine::Node* sender)> onOk)
{
    FramedPopup popup;
    const float w = spec.size.width, h = spec.size.height;
    popup.frame = SceneUtil::dialogFrame(owner, w, h);

    if (!spec.innerFrame.empty()) {
        // With the default offsets and a height of 400 the panel is 400 - 80 - 30 = 290 high, and
        // its centre lies at y 30 + 145 = 175.
        const float innerHeight = h - spec.innerTop - spec.innerBottom;
        engine::NineSliceSprite* inner =
            engine::NineSliceSprite::createWithSpriteFrameName(spec.innerFrame, engine::Rect(35, 35, 5, 5));
        inner->setContentSize(engine::Size(w - spec.innerSideInset, innerHeight));
        inner->setPosition(w / 2, spec.innerBottom + innerHeight / 2);
        popup.frame->addChild(inner);
        popup.inner = inner;
    }
    if (!spec.titlePlate.empty()) {
        engine::Sprite* plate = SceneUtil::frameSprite(spec.titlePlate);
        plate->setPosition(w / 2, h - plate->getContentSize().height / 2 - spec.titleTopGap);
        popup.frame->addChild(plate);
        popup.plate = plate;
    }

    popup.menu = engine::Menu::create();
    popup.menu->setContentSize(spec.size);
    popup.menu->setPosition(0, 0);
    popup.frame->addChild(popup.menu, 1);
    if (spec.closeButton) {
        popup.closeButton =
            SceneUtil::scaleButton("comm_img_3.png", [owner](engine::Node*) { owner->close(SOUND_CLOSE); });
        const engine::Size s = popup.closeButton->getContentSize();
        popup.closeButton->setPosition(w - s.width / 2 - spec.closeInset.x, h - s.height / 2 - spec.closeInset.y);
        popup.menu->addChild(popup.closeButton);
    }
    if (spec.okButton) {
        engine::Label* label = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, engine::Color4B(198, 96, 0, 255));
        std::function<void(engine::Node*)> answer = onOk;
        // A given onOk replaces this default entirely, so it must play its own sound and close the
        // owner itself if the pop-up is to go away.
        if (!answer) answer = [owner](engine::Node*) { owner->close(SOUND_OK); };
        popup.okButton = SceneUtil::scaleButton("comm_img_2.png", answer, label);
        popup.okButton->setPosition(w / 2, spec.okY);
        popup.menu->addChild(popup.okButton);
    }
    return popup;
}

FramedPopup FramedPopup::buildTitled(ModalLayer* owner, const engine::Size& size, const std::string& titleFrame,
                                     std::function<void(engine::Node* sender)> onOk,
                                     std::function<void(engine::Node* sender)> onClose)
{
    FramedPopupSpec spec;
    spec.size = size;
    spec.innerSideInset = TITLED_INNER_SIDE_INSET;
    spec.innerTop = TITLED_INNER_TOP;
    spec.innerBottom = TITLED_INNER_BOTTOM;
    // Keeps build from placing a plate by titleTopGap. closeButton keeps its default of true,
    // which the unchecked uses of popup.closeButton below depend on.
    spec.titlePlate.clear();
    spec.okButton = true;
    spec.okY = 56;
    FramedPopup popup = build(owner, spec, std::move(onOk));

    // Measured from the bottom: a height of 400 puts the line at y 369 and the plate's centre at y
    // 379.
    const float w = size.width, line = size.height - TITLED_LINE_GAP;
    if (onClose)
        popup.closeButton->setCallback([onClose](engine::Ref* sender) { onClose(static_cast<engine::Node*>(sender)); });
    popup.closeButton->setPosition(w - 20 - popup.closeButton->getContentSize().width / 2, line);
    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_13.png");
    plate->setPosition(w / 2, line + 10);
    popup.frame->addChild(plate);
    popup.plate = plate;
    // Added after the plate at the same z order, so the picture draws on top of it.
    engine::Sprite* title = SceneUtil::frameSprite(titleFrame);
    title->setPosition(w / 2, line);
    popup.frame->addChild(title);
    popup.title = title;
    return popup;
}
