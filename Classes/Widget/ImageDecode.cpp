#include "Widget/ImageDecode.h"

#include "Widget/ImageDecodeData.h"
#include "Widget/MvGameDelegateExt.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

ImageDecode* s_instance = nullptr;

}  // namespace

ImageDecode* ImageDecode::shareCCImageDecode()
{
    if (!s_instance) s_instance = new ImageDecode();
    return s_instance;
}

void ImageDecode::destroyCCImageDecode()
{
    ImageDecode* instance = s_instance;
    s_instance = nullptr;
    if (instance) instance->release();
}

ImageDecode::~ImageDecode()
{
    for (auto& entry : m_pending) delete entry.second;
    m_pending.clear();
}

void ImageDecode::appendImageData(ImageDecodeData* record)
{
    if (!record) return;
    std::string path = record->path;
    auto found = m_pending.find(path);
    if (found != m_pending.end()) {
        delete found->second;
        found->second = record;
        return;
    }
    m_pending[path] = record;
    // The completion goes through the current dispatcher, so one destroyed meanwhile is never reached.
    engine::TextureCache::getInstance()->addImageAsync(path, [path](engine::Texture2D* texture) {
        if (s_instance) s_instance->onLoaded(path, texture);
    });
}

void ImageDecode::onLoaded(const std::string& path, engine::Texture2D* texture)
{
    if (texture) {
        addImageAsyncCallBack(texture);
        return;
    }
    // The picture is missing or broken: the tile stays without a texture.
    auto found = m_pending.find(path);
    if (found == m_pending.end()) return;
    engine::log("ImageDecode can not load image %s", path.c_str());
    delete found->second;
    m_pending.erase(found);
}

void ImageDecode::addImageAsyncCallBack(engine::Texture2D* texture)
{
    if (!texture) return;
    const std::string path = texture->getPath();
    auto found = m_pending.find(path);
    if (found == m_pending.end()) {
        engine::log("************ImageDecode load image error, can not find callback function for %s", path.c_str());
        return;
    }
    // Out of the map first: the callback may append a new record for the same path.
    ImageDecodeData* record = found->second;
    m_pending.erase(found);
    retain();
    bool delivered = record->holder && record->holder->invoke(record);
    if (!delivered) engine::TextureCache::getInstance()->removeTextureForKey(path);
    delete record;
    release();
}
