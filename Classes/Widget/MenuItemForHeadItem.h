// A sprite menu item for avatars whose two pictures hang from one edge of the item, so pictures
// of different sizes stay aligned there; the item takes the size of the picture it shows.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

enum HeadItem_Style {
    // Pictures anchored at (1, 0.5) on the item's right edge.
    HeadItem_Style_Right = 0,
    // Pictures anchored at (0, 0.5) on the item's left edge.
    HeadItem_Style_Left = 1,
};

class MenuItemForHeadItem : public engine::MenuItemSprite {
public:
    // Autoreleased; null when the item cannot be built (`normal` is required). Other style values
    // leave the pictures where the sprite item puts them.
    static MenuItemForHeadItem* createWithSprite(int style, engine::Node* normal, engine::Node* selected,
                                                 const Callback& callback);
    static MenuItemForHeadItem* createWithImageName(int style, const std::string& normalFile,
                                                    const std::string& selectedFile, const Callback& callback);

    MenuItemForHeadItem() = default;
    bool initHead(int style, engine::Node* normal, engine::Node* selected, const Callback& callback);

    // The item takes the shown picture's size and re-places it by the style.
    void selected() override;
    void unselected() override;

    int getStyle() const { return m_style; }

private:
    void place(engine::Node* image);

    int m_style = HeadItem_Style_Right;
};
