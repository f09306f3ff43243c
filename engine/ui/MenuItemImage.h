// A menu item of up to three pictures loaded from files: normal, selected and disabled.
// A missing picture becomes an empty sprite (the sprite logs it), so the item still works.
#pragma once

#include "engine/ui/MenuItemSprite.h"

#include <string>

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage() = default;
    // Empty names mean no such picture (selected and disabled then show the normal one).
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = Callback());
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = Callback());
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
                       const Callback& callback);
};

}  // namespace engine
