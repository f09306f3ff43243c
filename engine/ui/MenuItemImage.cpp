/*
 * Builds a sprite item from picture file names: each name is turned into a sprite or a null node,
 * and the sprite item does the rest.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {
namespace {

Node* picture(const std::string& file)
{
    // Null, unlike an empty sprite, lets the sprite item fall back to its normal picture for that
    // state.
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithFiles(normalFile, selectedFile, disabledFile, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback)
{
    // The empty disabled name ends up as a null node, so a disabled item keeps its normal look.
    return create(normalFile, selectedFile, std::string(), callback);
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const Callback& callback)
{
    // The normal picture is required by the sprite item; a missing file still gives an empty sprite.
    Node* normal = Sprite::create(normalFile);
    // The normal sprite skips the empty-name check, because initWithNodes refuses a null normal
    // node.
    return initWithNodes(normal, picture(selectedFile), picture(disabledFile), callback);
}

}  // namespace engine
