// The share picker: four share targets as buttons on a panel. Choosing one shares nothing: the picker
// closes itself one second later. A tap outside the panel or the back key closes it silently.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Node;
}

class DialogShare : public ModalLayer {
public:
    struct Target {
        const char* frame;
        int text;  // table 0
    };
    static constexpr int TARGET_COUNT = 4;
    static constexpr float CLOSE_DELAY = 1.0f;
    static constexpr float PANEL_WIDTH = 600;
    static constexpr float PANEL_HEIGHT = 545;

    DialogShare();
    static DialogShare* create();
    bool init() override { return initItem(); }
    bool initItem();

    // A target was pressed: closes the picker CLOSE_DELAY seconds later, without a sound.
    void onClickBtn(engine::Node* sender);
    void onShareEnd();

    engine::Node* getPanel() const { return m_panel; }
    const Target& getTarget(int row) const { return m_targets[row]; }

private:
    engine::Node* m_panel = nullptr;
    Target m_targets[TARGET_COUNT];
};
