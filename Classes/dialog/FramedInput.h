// The framed input line of the name choice and the gift code: the scale-nine frame "comm_img_17.png"
// (cap insets 37, 27, 2, 2), WIDTH x HEIGHT at the centre of its parent, a blue 24-point hint GAP above
// its top edge, and the typing field (FIELD_WIDTH x HEIGHT, background "comm_input_bg.png") at the
// frame's centre, its typed text in TYPED_COLOUR with the return key "Done".
//
// How a screen uses it: FramedInput input = FramedInput::add(inner, hint); make the field (an edit
// box, or a field holding one) of fieldSize() over fieldBackground(), styleTyping(its edit box, max
// length), then input.setField(field).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class EditBox;
class Label;
class NineSliceSprite;
class Node;
}  // namespace engine

struct FramedInput {
    static constexpr float WIDTH = 430;
    static constexpr float HEIGHT = 60;
    static constexpr float FIELD_WIDTH = 380;
    static constexpr float GAP = 37;
    static constexpr engine::Color4B HINT_COLOUR{12, 150, 212, 255};
    static constexpr engine::Color4B TYPED_COLOUR{13, 113, 160, 255};

    engine::NineSliceSprite* frame = nullptr;
    engine::Label* hint = nullptr;

    // Adds the frame and, above it, the hint `hint` at the centre of `parent`.
    static FramedInput add(engine::Node* parent, const std::string& hint);
    static engine::Size fieldSize() { return engine::Size(FIELD_WIDTH, HEIGHT); }
    // A new field background (autoreleased), for the edit box to stretch.
    static engine::Node* fieldBackground();
    // The typed text in TYPED_COLOUR, at most `maxLength` characters, the return key "Done".
    static void styleTyping(engine::EditBox* box, int maxLength);

    // Puts `field` at the frame's centre (anchored at its own centre), on the frame.
    void setField(engine::Node* field) const;
    // The height, in the parent's space, of a line GAP below the frame's bottom edge.
    float lineBelow() const;
};
