// Sprite sheets loaded once, their frames held and counted.
#include "core/GameSpriteFrameMgr.h"

#include "engine/platform/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace {

GameSpriteFrameMgr* g_instance = nullptr;

}  // namespace

// Created on first use and kept until destroy(); a call after that builds a new, empty manager.
GameSpriteFrameMgr* GameSpriteFrameMgr::getInstance()
{
    if (!g_instance) g_instance = new GameSpriteFrameMgr();
    return g_instance;
}

void GameSpriteFrameMgr::destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

GameSpriteFrameMgr::~GameSpriteFrameMgr()
{
    // A background load finishing after this must not call back into a deleted object. A cache
    // already gone dropped those loads itself.
    if (engine::TextureCache* cache = engine::TextureCache::peekInstance()) {
        for (const std::string& image : m_pendingImages) cache->unbindImageAsync(image);
    }
    // Each entry stands for one retain() made in registerSheet, so each gets exactly one
    // release(), even if the same frame is listed twice.
    for (engine::SpriteFrame* frame : m_frames) frame->release();
    m_frames.clear();
    m_counts.clear();
    m_finished.clear();
}

// Puts the sheet's frames into the engine's cache, then looks each name up again and retains what
// it finds. The result counts the frames held, not the names listed; a null texture or an empty
// dictionary gives 0.
int GameSpriteFrameMgr::registerSheet(engine::Texture2D* texture, const std::string& plist)
{
    if (!texture) return 0;
    const engine::ValueMap sheet = engine::Plist::readDictionary(plist);
    if (sheet.empty()) return 0;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist, texture);
    int count = 0;
    auto frames = sheet.find("frames");
    if (frames == sheet.end()) return 0;
    for (const auto& entry : frames->second.asValueMap()) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
        // A name the cache does not return is skipped and not counted: three names with one
        // unknown give 2.
        if (!frame) continue;
        frame->retain();
        m_frames.push_back(frame);
        ++count;
    }
    return count;
}

int GameSpriteFrameMgr::addSpriteFramesWithFileName(std::string plist, std::string image)
{
    auto known = m_counts.find(plist);
    if (known != m_counts.end()) return known->second;
    int count = 0;
    // The list is checked before the picture is requested, so a missing or empty list loads no
    // texture.
    if (!engine::Plist::readDictionary(plist).empty()) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image);
        count = registerSheet(texture, plist);
    }
    // A 0 is stored too, which makes a failed sheet a known one: it is not tried again until
    // removeSpriteFramesWithFileName erases the entry.
    m_counts[plist] = count;
    return count;
}

void GameSpriteFrameMgr::addSpriteFrameWithFileNameUseAsync(std::string plist, std::string image)
{
    if (m_counts.count(plist)) return;
    // Entered before the request is made, so the erase in addImageAsyncCallBack finds the name
    // however early the callback runs.
    m_pendingImages.insert(image);
    engine::TextureCache::getInstance()->addImageAsync(
        image, [this, plist, image](engine::Texture2D* texture) { addImageAsyncCallBack(texture, plist, image); });
}

void GameSpriteFrameMgr::addImageAsyncCallBack(engine::Texture2D* texture, std::string plist, std::string image)
{
    m_pendingImages.erase(image);
    // The sheet may have been registered by addSpriteFramesWithFileName while its picture was
    // loading; registering it again would retain its frames a second time.
    if (!m_counts.count(plist)) m_counts[plist] = registerSheet(texture, plist);
    m_finished.push_back(plist);
}

bool GameSpriteFrameMgr::isAddFinish(std::string plist) const
{
    return std::find(m_finished.begin(), m_finished.end(), plist) != m_finished.end();
}

void GameSpriteFrameMgr::removeSpriteFramesWithFileName(std::string plist, std::string image)
{
    if (!m_counts.count(plist)) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const engine::ValueMap sheet = engine::Plist::readDictionary(plist);
    auto frames = sheet.find("frames");
    if (frames != sheet.end()) {
        for (const auto& entry : frames->second.asValueMap()) {
            // Held frames are found by name through the cache, so this loop must run before
            // removeSpriteFramesFromFile drops those names.
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            if (!frame) continue;
            auto it = std::find(m_frames.begin(), m_frames.end(), frame);
            if (it == m_frames.end()) continue;
            // One entry and one reference go together, which keeps m_frames matched to the retains
            // made in registerSheet.
            m_frames.erase(it);
            frame->release();
        }
    }
    cache->removeSpriteFramesFromFile(plist);
    engine::TextureCache::getInstance()->removeTextureForKey(image);
    m_counts.erase(plist);
}
