#include "engine/scene_file/SceneFileLoader.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene_file/SceneFileReader.h"

namespace engine {
namespace {

Node* makeNode(const SceneFileNode& d)
{
    Node* node = Node::create();
    if (!node) return nullptr;
    node->setTag(d.tag);
    node->setName(d.name);
    node->setAnchorPoint(d.hasAnchor ? Vec2(d.anchorX, d.anchorY)
                                     : (d.isSprite() ? Vec2::ANCHOR_MIDDLE : Vec2::ANCHOR_BOTTOM_LEFT));
    node->setPosition(d.x, d.y);
    node->setContentSize(Size(d.width, d.height));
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
