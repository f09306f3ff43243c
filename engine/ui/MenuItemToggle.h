// A menu item that cycles through sub-items (its states). Activation first moves to the next
// state, then calls the callback, which reads the new index with getSelectedIndex().
#pragma once

#include "engine/ui/MenuItem.h"

#include <vector>

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle() = default;
    // The toggle retains its sub-items; the current one is shown as its child. State 0 first.
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, const Callback& callback = Callback());
    bool initWithItems(const std::vector<MenuItem*>& items, const Callback& callback);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }
    // Shows state `index` without calling the callback; out-of-range indexes are ignored.
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return m_index; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<MenuItem*> m_subItems;  // retained
    size_t m_index = 0;
};

}  // namespace engine
