// The announcement board: the login reply's announcements in a scrolling panel with one button that
// calls the opener back and closes the board.
#pragma once

#include "dialog/DialogBase.h"

class GameDelegateBase;

class DialogNotice : public DialogBase {
public:
    using DialogBase::init;
    static constexpr float WIDTH = 550;
    static constexpr float HEIGHT = 680;
    // The enter button, so that a replayed run can find and press it.
    static constexpr int TAG_ENTER_BUTTON = 30100;

    DialogNotice() = default;

    // `enterCallback` (owned, also when creation fails; may be null) is invoked with null when the
    // button is pressed, before the board closes.
    static DialogNotice* create(GameDelegateBase* enterCallback);
    virtual bool initItem(GameDelegateBase* enterCallback);
    bool init(GameDelegateBase* enterCallback)
    {
        setCloseCallback(enterCallback);
        return Layer::init() && initItem(enterCallback);
    }

    void onClickEnterGame(engine::Node* sender);
    // Fills `container` with a title and a content per announcement and sizes it.
    void createContent(engine::Node* container);
};
