/*
 * Turns sprite sheets into named frames and hands them out by name. The addSpriteFramesWithFile
 * overloads resolve the path, skip a sheet that is already marked in m_loadedSheets, and let
 * addFramesFromSheet parse the list, find the texture and store the frames through addSpriteFrame.
 * Two pieces of state belong together: m_frames owns one reference per entry, and m_loadedSheets
 * tells which lists need no second read. The bulk removals therefore also drop sheet marks, so
 * that a later add reads the file again.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/platform/ResourceName.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheetFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache*& instance()
{
    // Handed out by reference, so getInstance can fill the pointer and destroyInstance can null
    // it.
    static SpriteFrameCache* cache = nullptr;
    return cache;
}

// The folder part of a path, with its trailing separator ("" for none).
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const Value& field(const ValueMap& map, const char* key)
{
    // The result is a reference, so the fallback must outlive the call: one static null value
    // serves the missing keys.
    static const Value kNull;
    auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

std::string withPngExtension(const std::string& plist)
{
    size_t dot = plist.find_last_of('.');
    size_t slash = plist.find_last_of('/');
    // A dot before the last slash belongs to a folder: "ui.v2/icons" becomes "ui.v2/icons.png",
    // while "ui/icons.plist" becomes "ui/icons.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!instance()) instance() = new SpriteFrameCache();
    return instance();
}

void SpriteFrameCache::destroyInstance()
{
    delete instance();
    // Without this reset the next getInstance would return the deleted cache instead of building a
    // new one.
    instance() = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: cannot find %s", plist.c_str());
        return;
    }
    // The key is the resolved path, so two names that resolve to the same file count as one sheet.
    // For a marked sheet the texture argument has no effect.
    if (m_loadedSheets.count(full)) return;
    // Marked after success, so a sheet that failed can be tried again later.
    if (addFramesFromSheet(plist, full, nullptr, textureFile)) m_loadedSheets.insert(full);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (!texture) {
        addSpriteFramesWithFile(plist);
        return;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: cannot find %s", plist.c_str());
        return;
    }
    if (m_loadedSheets.count(full)) return;
    if (addFramesFromSheet(plist, full, texture, std::string())) m_loadedSheets.insert(full);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return !full.empty() && m_loadedSheets.count(full) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    // Retained before the old entry is released: if the same frame is added again under its name,
    // releasing first could destroy it.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    // The pointer comes without a reference of its own. A caller that needs the frame after its
    // removal from the cache must retain it.
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    bool removed = false;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet that lost frames is no longer whole: the next add of any sheet reads it again (frames
    // still held are replaced by equal ones), or its screen would show nothing.
    if (removed) m_loadedSheets.clear();
}

void SpriteFrameCache::removeSpriteFrames()
{
    std::map<std::string, SpriteFrame*> all;
    // The map is emptied before the releases, so code that runs while a frame dies meets an empty
    // cache and not a map in the middle of a loop.
    all.swap(m_frames);
    for (auto& entry : all) entry.second->release();
    m_loadedSheets.clear();
}

bool SpriteFrameCache::addFramesFromSheet(const std::string& plist, const std::string& fullPath, Texture2D* texture,
                                          const std::string& textureFile)
{
    ValueMap root = Plist::readDictionary(fullPath);  // logs a bad file itself
    const ValueMap& frames = field(root, "frames").asValueMap();
    if (frames.empty()) {
        log("SpriteFrameCache: %s has no frames", plist.c_str());
        return false;
    }
    const ValueMap& meta = field(root, "metadata").asValueMap();
    // A sheet without metadata is read as format 0, the one with separate x, y, width and height
    // fields.
    int format = meta.empty() ? 0 : field(meta, "format").asInt();
    // Tested here as well as in readSpriteSheetFrame, so an unknown format refuses the sheet with
    // one log line instead of one per frame.
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: %s has unknown format %d", plist.c_str(), format);
        return false;
    }
    if (!texture) {
        // The caller's file name wins, then the name in the metadata, then the list's own name.
        // For "ui/a.plist", metadata naming "b.png" gives "ui/b.png"; with no name it is
        // "ui/a.png".
        std::string name = textureFile;
        if (name.empty()) {
            std::string named = field(meta, "textureFileName").asString();
            // Sheets arrive in update packages: their picture stays beside them.
            if (!named.empty() && !checkResourceName(named, "sheet picture")) return false;
            name = named.empty() ? withPngExtension(plist) : folderOf(plist) + named;
        }
        texture = TextureCache::getInstance()->addImage(name);
        if (!texture) {
            log("SpriteFrameCache: no texture %s for %s", name.c_str(), plist.c_str());
            return false;
        }
    }
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    for (const auto& entry : frames) {
        SpriteSheetFrame spec;
        if (!readSpriteSheetFrame(entry.second.asValueMap(), format, &spec)) {
            log("SpriteFrameCache: bad frame %s in %s", entry.first.c_str(), plist.c_str());
            // A bad entry costs just that frame. The others still load and the result is true, so
            // the sheet is marked as loaded.
            continue;
        }
        if (!spriteSheetFrameFits(spec, wide, high)) {
            log("SpriteFrameCache: frame %s of %s lies outside its texture", entry.first.c_str(), plist.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, spec.rect, spec.rotated, spec.offset, spec.originalSize);
        // The frame is autoreleased; the cache's retain is what keeps it. A frame already stored
        // under this name is replaced.
        addSpriteFrame(frame, entry.first);
        // An alias shares the frame object and holds a reference of its own.
        for (const std::string& alias : spec.aliases) addSpriteFrame(frame, alias);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: cannot find %s", plist.c_str());
        return;
    }
    // The cache keeps no record of which sheet a frame came from, so the names are taken from the
    // file again. If it can't be resolved, nothing is removed.
    ValueMap root = Plist::readDictionary(full);
    for (const auto& entry : field(root, "frames").asValueMap()) {
        removeSpriteFrameByName(entry.first);
        for (const Value& alias : field(entry.second.asValueMap(), "aliases").asValueVector()) {
            removeSpriteFrameByName(alias.asString());
        }
    }
    // With the mark left in place, adding the sheet again would return early and bring no frames
    // back.
    m_loadedSheets.erase(full);
}

}  // namespace engine
