// The use counts of the screens' own sheets.
#include "dialog/SheetRefs.h"

#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <map>

namespace {

std::map<std::string, int>& counts()
{
    static std::map<std::string, int> table;
    return table;
}

}  // namespace

void SheetRefs::acquire(const std::string& base)
{
    int& n = counts()[base];
    if (n++ == 0) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".png");
}

void SheetRefs::release(const std::string& base, bool removeTexture)
{
    auto it = counts().find(base);
    if (it == counts().end()) {
        engine::log("SheetRefs: %s released but not held", base.c_str());
        return;
    }
    if (--it->second > 0) return;
    counts().erase(it);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(base + ".plist");
    if (removeTexture) engine::TextureCache::getInstance()->removeTextureForKey(base + ".png");
}

int SheetRefs::users(const std::string& base)
{
    auto it = counts().find(base);
    return it == counts().end() ? 0 : it->second;
}

void SheetRefs::reset()
{
    counts().clear();
}

SheetUse::SheetUse(std::string base, bool removeTexture) : m_base(std::move(base)), m_removeTexture(removeTexture)
{
    SheetRefs::acquire(m_base);
}

SheetUse::~SheetUse()
{
    SheetRefs::release(m_base, m_removeTexture);
}
