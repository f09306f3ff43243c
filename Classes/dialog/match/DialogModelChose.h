// The lobby's picker of team modes: one button per team mode (hidden when the mode is closed,
// disabled with the required level over it when the player is below it), a marker on the chosen
// mode, back and confirm. Confirming asks the server for a team room of the chosen mode; the lobby
// then opens the room and closes the picker.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

class DialogModelChose : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int DEFAULT_MODE = 91;
    static constexpr int TEXT_LEVEL_SUFFIX = 409;

    // The mode buttons in list order.
    struct ModeButton {
        int modeId;
        const char* frame;
        const char* disabledFrame;
    };
    static const ModeButton kModes[5];

    // Tagged TAG_DIALOG_MODEL_CHOSE; null when it cannot be built.
    static DialogModelChose* create();
    bool init() override { return initItem(); }
    bool initItem();

    // Applies the mode's availability to its button: closed or missing disabled; below the level
    // disabled with "<level><text 409>" over it.
    void createLevel(int modeId, engine::MenuItem* item);
    void onCLickModel(engine::Node* item);
    void onClickSure(engine::Node* sender);
    void onClickBackBtn(engine::Node* sender);

    int getChosenModeId() const { return m_chosenModeId; }
    engine::Sprite* getMarker() const { return m_marker; }
    engine::Node* getBackground() const { return m_background; }
    engine::MenuItem* getModeButton(int modeId) const;
    engine::MenuItem* getSureButton() const { return m_sure; }
    engine::MenuItem* getBackButton() const { return m_back; }

private:
    engine::Sprite* m_marker = nullptr;
    engine::Node* m_background = nullptr;
    engine::Node* m_menu = nullptr;
    engine::MenuItem* m_sure = nullptr;
    engine::MenuItem* m_back = nullptr;
    int m_chosenModeId = 0;
};
