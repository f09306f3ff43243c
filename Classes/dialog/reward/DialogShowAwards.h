// The rewards list: the items the player has just received, a row of pictures with their counts on a
// panel, with a fanfare and an OK button. It only shows; it sends nothing.
#pragma once

#include "dialog/ModalLayer.h"

#include <vector>

class QuorGameObjItem;
namespace engine {
class Node;
}

class DialogShowAwards : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 200;
    static constexpr float SLOT_WIDTH = 90;
    static constexpr float ICON_WIDTH = 80;

    // Copies `items` (the caller keeps its own records).
    static DialogShowAwards* create(const std::vector<QuorGameObjItem*>& items);
    bool init(const std::vector<QuorGameObjItem*>& items) { return initItem(items); }
    bool initItem(const std::vector<QuorGameObjItem*>& items);
    ~DialogShowAwards() override;

    // Removes `node` (when not null), plays the fanfare and lays the items and the OK button out.
    void onShowList(engine::Node* node);
    // The OK button: the click, then closes.
    void onClickClose(engine::Node* sender);

    engine::Node* getPanel() const { return m_panel; }
    // The picture shown for item `index`, or null when its slot is empty.
    engine::Node* getSlot(int index) const;
    engine::Node* getOkButton() const { return m_ok; }
    // Where item `index` of `count` stands on a panel `panelWidth` wide.
    static float slotX(int index, int count, float panelWidth);

private:
    std::vector<QuorGameObjItem*> m_items;  // owned copies
    engine::Node* m_panel = nullptr;
    engine::Node* m_ok = nullptr;
    std::vector<engine::Node*> m_slots;
};
