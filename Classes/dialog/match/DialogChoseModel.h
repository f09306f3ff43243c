// The small two-button picker (3 versus 3, mode 81; 5 versus 5, mode 91) over a black panel at a
// given point: a press asks for a team room of that mode when the mode can be entered, and the picker
// closes either way; a tap ending outside the panel closes it.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class DialogChoseModel : public ModalLayer {
public:
    using DialogBase::init;
    static DialogChoseModel* create(const engine::Vec2& position);
    bool initItem(const engine::Vec2& position);

    void onClick3V3(engine::Node* sender);
    void onClick5V5(engine::Node* sender);

    engine::Node* getPanel() const { return m_panel; }
    engine::MenuItem* get3V3Button() const { return m_3v3; }
    engine::MenuItem* get5V5Button() const { return m_5v5; }

private:
    void requestRoom(int modeId);

    engine::Node* m_panel = nullptr;
    engine::MenuItem* m_3v3 = nullptr;
    engine::MenuItem* m_5v5 = nullptr;
};
