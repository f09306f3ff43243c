// The framed pop-up of the lobby (add-friend, mail reader, head and name choice, purchase, sprite
// information, box contents, star upgrade): on a modal layer with its veil, the scale-nine frame
// "new_dialogbg.png" at the window centre, an inner scale-nine panel, a title plate at the top, a close
// button "comm_img_3.png" at the frame's top right (sound 1, closes) and, where asked, an OK button
// "comm_img_2.png" labelled with text 47.
//
// How a screen uses it: derive from ModalLayer, initModal(alpha, policy), then
//     FramedPopup popup = FramedPopup::build(this, spec);
// with the screen's own sizes and offsets in `spec`; put the content on popup.inner (or popup.frame)
// and the title on popup.plate; closeOnTapOutside(popup.frame) where the screen closes on such a tap.
// The pop-ups with a title picture and an OK button (head and name choice, gift code) use buildTitled.
#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class MenuItem;
class Node;
}  // namespace engine
class ModalLayer;

struct FramedPopupSpec {
    engine::Size size{480, 400};
    // The inner panel "comm_img_15.png" (cap insets 35, 35, 5, 5): (width - innerSideInset) wide, from
    // innerBottom above the frame's bottom to innerTop below its top, centred horizontally. None when
    // innerFrame is empty.
    std::string innerFrame = "comm_img_15.png";
    float innerSideInset = 50;
    float innerTop = 80;
    float innerBottom = 30;
    // The title plate, centred, its top titleTopGap below the frame's top. None when empty.
    std::string titlePlate = "comm_img_13.png";
    float titleTopGap = 8;
    // The close button's top-right corner sits closeInset (right, down) inside the frame's top right.
    bool closeButton = true;
    engine::Vec2 closeInset{0, 0};
    // The OK button, centred at (frame width / 2, okY).
    bool okButton = false;
    float okY = 56;
};

struct FramedPopup {
    engine::Node* frame = nullptr;
    engine::Node* inner = nullptr;  // null without an inner panel
    engine::Node* plate = nullptr;  // null without a title plate
    engine::Menu* menu = nullptr;   // the frame's size, at its origin, z 1
    engine::MenuItem* closeButton = nullptr;
    engine::MenuItem* okButton = nullptr;
    engine::Node* title = nullptr;  // the title picture of buildTitled; null otherwise

    // Builds the pop-up on `owner`. The close button plays sound 1 and closes `owner`; `onOk` (may be
    // null: then OK plays sound 11 and closes) answers the OK button.
    static FramedPopup build(ModalLayer* owner, const FramedPopupSpec& spec,
                             std::function<void(engine::Node* sender)> onOk = nullptr);

    // The layout of buildTitled: the inner panel's distances from the frame's edges, and the title
    // line's distance below the frame's top.
    static constexpr float TITLED_INNER_SIDE_INSET = 50;
    static constexpr float TITLED_INNER_TOP = 92;
    static constexpr float TITLED_INNER_BOTTOM = 112;
    static constexpr float TITLED_LINE_GAP = 31;

    // Builds the pop-up of `size` with the inner panel and the OK button (at y 56, answered by `onOk`),
    // no plate of build's own, and on the title line: the close button, its right edge 20 inside the
    // frame's and answered by `onClose` (may be null: then as in build); the plate "comm_img_13.png"
    // (`plate`), centred 10 above the line; and over it the picture `titleFrame` (`title`), centred on it.
    static FramedPopup buildTitled(ModalLayer* owner, const engine::Size& size, const std::string& titleFrame,
                                   std::function<void(engine::Node* sender)> onOk,
                                   std::function<void(engine::Node* sender)> onClose);
};
