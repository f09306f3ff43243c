// The framed input line's pieces.
#include "dialog/FramedInput.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/EditBox.h"

#include "scene/SceneUtil.h"

// Builds a framed input line in steps: add puts the frame and its hint on the parent, the caller
// makes and styles a field, and setField places that field on the frame.
FramedInput FramedInput::add(engine::Node* parent, const std::string& hint)
{
    FramedInput input;
    const engine::Size area = parent->getContentSize();
    input.frame = engine::NineSliceSprite::createWithSpriteFrameName("comm_img_17.png", engine::Rect(37, 27, 2, 2));
    input.frame->setContentSize(engine::Size(WIDTH, HEIGHT));
    input.frame->setPosition(area.width / 2, area.height / 2);
    parent->addChild(input.frame);
    input.hint = SceneUtil::label(hint, 24);
    input.hint->setTextColor(HINT_COLOUR);
    // Measured from the parent's centre: half the frame, 30, plus the gap of 37 puts the hint 67
    // above it.
    input.hint->setPosition(area.width / 2, area.height / 2 + HEIGHT / 2 + GAP);
    parent->addChild(input.hint);
    return input;
}

engine::Node* FramedInput::fieldBackground()
{
    return engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png");
}

void FramedInput::styleTyping(engine::EditBox* box, int maxLength)
{
    box->setFontColor(engine::Color3B(TYPED_COLOUR.r, TYPED_COLOUR.g, TYPED_COLOUR.b));
    box->setMaxLength(maxLength);
    box->setReturnType(engine::EditBox::ReturnType::Done);
}

void FramedInput::setField(engine::Node* field) const
{
    field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // In the frame's own space, since the field becomes its child: always (215, 30), wherever the
    // frame stands.
    field->setPosition(WIDTH / 2, HEIGHT / 2);
    frame->addChild(field);
}

// The mirror of the hint's height: with the frame at y 200, the line is at 200 - 30 - 37 = 133.
float FramedInput::lineBelow() const
{
    return frame->getPositionY() - HEIGHT / 2 - GAP;
}
