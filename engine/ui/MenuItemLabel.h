// A menu item showing a label (any node, usually a TTF label), tinted grey while disabled.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    MenuItemLabel() = default;
    // The label becomes the item's child at its origin; the item takes the label's size.
    static MenuItemLabel* create(Node* label, const Callback& callback = Callback());
    bool initWithLabel(Node* label, const Callback& callback);

    // Replaces the label (the old one is removed).
    void setLabel(Node* label);
    Node* getLabel() const { return m_label; }
    // The colour shown while disabled (grey by default).
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return m_disabledColor; }

    void setEnabled(bool enabled) override;

private:
    void applyColor();

    Node* m_label = nullptr;  // a child, owned through the tree
    Color3B m_colorBackup = Color3B::WHITE;
    Color3B m_disabledColor = Color3B(126, 126, 126);
};

}  // namespace engine
