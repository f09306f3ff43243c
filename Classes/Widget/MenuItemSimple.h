// A plain list item whose selection shows a mark: a picture of its own (shown while selected),
// or by default the table frame "commFrame/tableSelect.png" fitted to the item.
#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

class MenuItemSimple : public engine::MenuItem {
public:
    // Tag of the default selection frame.
    static constexpr int TAG_SELECT_FRAME = 55555;
    static constexpr const char* SELECT_FRAME_FILE = "commFrame/tableSelect.png";

    // Autoreleased; null when the item cannot be built.
    static MenuItemSimple* create();
    static MenuItemSimple* create(const Callback& callback);
    // The item takes `size`; a hidden picture of `imageFile` centred on it is the selection mark.
    static MenuItemSimple* create(const Callback& callback, const std::string& imageFile, const engine::Size& size);

    MenuItemSimple() = default;
    bool initSimple(const Callback& callback, const std::string& imageFile, const engine::Size& size);

    void selected() override;
    void unselected() override;

private:
    engine::Node* m_mark = nullptr;  // the picture mark, a child; null for the default frame
};
