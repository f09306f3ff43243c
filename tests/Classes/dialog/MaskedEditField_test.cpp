// The label-over-edit-box field: where the text lives before, while and after editing.
#include "dialog/MaskedEditField.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "engine/ui/EditBox.h"

namespace {

// Takes one field through two edits by calling its edit-box callbacks directly. The first edit
// starts from the hint and leaves a name on the label; the second starts from that name and clears
// it, which brings the hint back. Each step builds on the one before, so their order has to stay.
class MaskedEditFieldTest : public DialogTest {};

TEST_F(MaskedEditFieldTest, TextMovesIntoTheBoxWhileEditingAndBackOnTheLabelAfter)
{
    MaskedEditField* field = MaskedEditField::create(engine::Size(300, 50), nullptr, "Enter a name", 24);
    ASSERT_NE(field, nullptr);
    lobby->addChild(field);
    std::vector<std::string> changes;
    field->setOnChanged([&changes](const std::string& text) { changes.push_back(text); });
    engine::EditBox* box = field->getEditBox();
    EXPECT_TRUE(field->isShowingHint());
    EXPECT_EQ(field->getLabel()->getString(), "Enter a name");

    field->editBoxEditingDidBegin(box);
    EXPECT_EQ(field->getLabel()->getString(), "");
    EXPECT_EQ(box->getText(), "");
    box->setText("Calm Owl");
    field->editBoxEditingDidEnd(box);
    EXPECT_EQ(field->getText(), "Calm Owl");
    EXPECT_EQ(field->getLabel()->getString(), "Calm Owl");
    EXPECT_EQ(box->getText(), "");
    box->setText("late echo");  // what a closing keyboard may still put back
    stepFrames(2, 1.0f / 60);
    EXPECT_EQ(box->getText(), "") << "emptied again on the next frame";

    field->editBoxEditingDidBegin(box);
    EXPECT_EQ(box->getText(), "Calm Owl");
    box->setText("");
    field->editBoxEditingDidEnd(box);
    EXPECT_TRUE(field->isShowingHint());
    EXPECT_EQ(field->getLabel()->getString(), "Enter a name");
    // One report per finished edit, carrying the new text: the late echo adds no entry, and
    // clearing the name reports an empty string, not the hint.
    EXPECT_EQ(changes, (std::vector<std::string>{"Calm Owl", ""}));
}

}  // namespace
