#include "engine/scene_file/SceneFileLoader.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourceName.h"
#include "engine/render/Sprite.h"
#include "engine/scene_file/SceneFileReader.h"

namespace engine {
namespace {

// A sprite of the file or frame; a missing picture gives an empty sprite (the sprite logs it). Scene
// files arrive in update packages, so a picture name that would leave the resource folders gives an
// empty sprite too.
Node* makeSprite(const SceneFileNode& d)
{
    Sprite* sprite = nullptr;
    if (d.spriteFile.empty()) {
        sprite = Sprite::createWithSpriteFrameName(d.spriteFrame);
    } else if (checkResourceName(d.spriteFile, "scene file picture")) {
        sprite = Sprite::create(d.spriteFile);
    } else {
        sprite = Sprite::create();
    }
    if (!sprite) return nullptr;
    if (d.width > 0 || d.height > 0) {
        const Size& picture = sprite->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            sprite->setScale(d.width > 0 ? d.width / picture.width : 1.0f,
                             d.height > 0 ? d.height / picture.height : 1.0f);
        } else {
            // No picture: the described size still gives the node its rectangle.
            sprite->setContentSize(Size(d.width, d.height));
        }
    }
    return sprite;
}

Node* makeNode(const SceneFileNode& d)
{
    Node* node = d.isSprite() ? makeSprite(d) : Node::create();
    if (!node) return nullptr;
    node->setTag(d.tag);
    node->setName(d.name);
    node->setAnchorPoint(d.hasAnchor ? Vec2(d.anchorX, d.anchorY)
                                     : (d.isSprite() ? Vec2::ANCHOR_MIDDLE : Vec2::ANCHOR_BOTTOM_LEFT));
    node->setPosition(d.x, d.y);
    if (!d.isSprite()) node->setContentSize(Size(d.width, d.height));
    for (const SceneFileNode& c : d.children) {
        Node* child = makeNode(c);
        if (!child) return nullptr;
        node->addChild(child, c.z, c.tag);
    }
    return node;
}

}  // namespace

Node* SceneFileLoader::createNode(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(filename);
    if (full.empty()) {
        log("scene file \"%s\": not found", filename.c_str());
        return nullptr;
    }
    std::string text;
    if (!files->readFile(full, &text)) {
        log("scene file \"%s\": cannot be read", filename.c_str());
        return nullptr;
    }
    auto description = SceneFileReader::parse(text, filename);
    if (!description) return nullptr;
    return createNode(*description);
}

Node* SceneFileLoader::createNode(const SceneFileNode& description)
{
    return makeNode(description);
}

}  // namespace engine
