// The name choice: the player types a nickname or rolls one with the dice (an entry of each of the two
// name tables). OK checks, in order, that the player owns a rename card, that there is a name and that
// it has no space, then hands the name to the opener's callback (which sends the change) and closes.
// The pop-up itself spends no card and sends nothing.
#pragma once

#include "engine/ui/MenuItem.h"

#include "dialog/FramedPopup.h"
#include "dialog/ModalLayer.h"

#include <string>

class GameDelegateBase;
class MaskedEditField;

class DialogChoseName : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 150;
    static constexpr float PANEL_WIDTH = 645;
    static constexpr float PANEL_HEIGHT = 490;
    static constexpr float INNER_WIDTH = 595;
    static constexpr float INNER_HEIGHT = 286;
    static constexpr int MAX_NAME_LENGTH = 6;
    static constexpr int ARTICLE_RENAME_CARD = 840002;
    static constexpr int NAME_TABLE_FIRST = 1;   // "chs/str/name.txt"
    static constexpr int NAME_TABLE_SECOND = 2;  // "chs/str/name1.txt"
    // Texts of table 0.
    static constexpr int TEXT_NO_NAME = 46;
    static constexpr int TEXT_TITLE_HINT = 133;
    static constexpr int TEXT_INPUT_HINT = 134;
    static constexpr int TEXT_CARDS_HELD = 256;
    static constexpr int TEXT_NO_CARD = 257;
    static constexpr int TEXT_NO_SPACE = 403;

    // `onName` (owned; may be null) is invoked with the accepted name as a C string.
    static DialogChoseName* create(GameDelegateBase* onName);
    bool init(GameDelegateBase* onName) { return initItem(onName); }
    bool initItem(GameDelegateBase* onName);
    ~DialogChoseName() override;

    // An entry of each name table joined; "" when either table is empty. Also shows it as the name.
    std::string getRandNickname();

    void onClickRand(engine::Node* sender);
    void onClickSure(engine::Node* sender);
    void onClickClose(engine::Node* sender);

    // The name as it stands ("" while the hint shows).
    const std::string& getName() const;
    MaskedEditField* getField() const { return m_field; }
    engine::Node* getPanel() const { return m_popup.frame; }
    engine::Node* getInnerFrame() const { return m_popup.inner; }
    engine::Node* getInputFrame() const { return m_inputFrame; }
    engine::Node* getTitleHint() const { return m_titleHint; }
    engine::Node* getCardsLabel() const { return m_cardsLabel; }
    engine::Node* getCardPicture() const { return m_cardPicture; }
    engine::Node* getCardCount() const { return m_cardCount; }
    engine::Node* getDiceButton() const { return m_dice; }
    engine::Node* getOkButton() const { return m_popup.okButton; }
    engine::Node* getCloseButton() const { return m_popup.closeButton; }

private:
    void buildCardLine(float y);

    GameDelegateBase* m_onName = nullptr;
    MaskedEditField* m_field = nullptr;
    FramedPopup m_popup;
    engine::Node* m_inputFrame = nullptr;
    engine::Node* m_titleHint = nullptr;
    engine::Node* m_cardsLabel = nullptr;
    engine::Node* m_cardPicture = nullptr;
    engine::Node* m_cardCount = nullptr;
    engine::Node* m_dice = nullptr;
};
