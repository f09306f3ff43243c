// The use counts of the screens' own sheets.
#include "dialog/SheetRefs.h"

#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <map>

namespace {

// Counts the users of each sheet by base name and touches the engine's caches only on the first
// acquire and the last release. A SheetUse ties one such pair to its own lifetime. The count and
// the ownership flag live in one shared table, so each acquire needs exactly one matching release.
struct Use {
    int users = 0;
    bool ours = false;  // loaded here, so removed here; a sheet kept elsewhere is left loaded
};

std::map<std::string, Use>& counts()
{
    static std::map<std::string, Use> table;
    return table;
}

}  // namespace

void SheetRefs::acquire(const std::string& base)
{
    Use& use = counts()[base];
    // The old count is tested: 0 goes on to load, while a second user just raises it from 1 to 2.
    if (use.users++ > 0) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    use.ours = !cache->isSpriteFramesWithFileLoaded(base + ".plist");
    if (use.ours) cache->addSpriteFramesWithFile(base + ".plist", base + ".png");
}

void SheetRefs::release(const std::string& base, bool removeTexture)
{
    auto it = counts().find(base);
    if (it == counts().end()) {
        engine::log("SheetRefs: %s released but not held", base.c_str());
        return;
    }
    if (--it->second.users > 0) return;
    // Copied out because erase() destroys the entry.
    const bool ours = it->second.ours;
    counts().erase(it);
    if (!ours) return;
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(base + ".plist");
    // Only the last release decides about the picture; the flag passed by earlier ones has no
    // effect.
    if (removeTexture) engine::TextureCache::getInstance()->removeTextureForKey(base + ".png");
}

int SheetRefs::users(const std::string& base)
{
    auto it = counts().find(base);
    return it == counts().end() ? 0 : it->second.users;
}

// Sheets still in the cache count as loaded elsewhere at their next acquire, so they are then left
// loaded. A SheetUse alive across this call logs "not held" when it is destroyed.
void SheetRefs::reset()
{
    counts().clear();
}

SheetUse::SheetUse(std::string base, bool removeTexture) : m_base(std::move(base)), m_removeTexture(removeTexture)
{
    // Uses m_base, since the parameter has been moved from.
    SheetRefs::acquire(m_base);
}

SheetUse::~SheetUse()
{
    SheetRefs::release(m_base, m_removeTexture);
}
