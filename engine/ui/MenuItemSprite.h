// A menu item that shows one of three nodes by its state: normal, selected (falls back to
// normal) and disabled (falls back to normal). The item takes the normal node's size.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() = default;
    // Any of the nodes may be null except `normal`; they become children of the item.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = Callback());
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    // Replacing an image removes the old one from the item.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Shows the image that matches the state and hides the others.
    virtual void updateImagesVisibility();

private:
    void replace(Node*& slot, Node* image, int tag);

    Node* m_normal = nullptr;  // children, owned through the tree
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine
