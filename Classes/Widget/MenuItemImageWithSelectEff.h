// An image menu item that also shows an effect node of its caller's choice while selected.
#pragma once

#include <string>

#include "engine/ui/MenuItemImage.h"

class MenuItemImageWithSelectEff : public engine::MenuItemImage {
public:
    // Tag of the effect node once it is a child.
    static constexpr int TAG_SELECT_EFFECT = 12010;

    // From picture files (empty names: no such picture) or from nodes, as the image item.
    // Autoreleased; null when the item cannot be built.
    static MenuItemImageWithSelectEff* create(const std::string& normalFile, const std::string& selectedFile,
                                              const std::string& disabledFile, const Callback& callback);
    static MenuItemImageWithSelectEff* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                              const Callback& callback);

    MenuItemImageWithSelectEff() = default;
    // Releases the effect node.
    ~MenuItemImageWithSelectEff() override;

    // Keeps `node` (retained) to be added with anchor (0, 0) at `position` and `zOrder` the
    // first time the item is selected; replaces an earlier effect.
    virtual void setSelectEff(engine::Node* node, int zOrder, const engine::Vec2& position);

    // Shows the effect after the image item's own selection; hides it before unselection.
    void selected() override;
    void unselected() override;

private:
    engine::Node* m_effect = nullptr;  // retained
    int m_effectZ = 0;
    engine::Vec2 m_effectPosition;
};
