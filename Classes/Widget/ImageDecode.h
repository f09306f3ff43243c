// The shared dispatcher of tile picture loads: asks the engine's texture cache to load a
// picture in the background and hands the finished load to the callback of its record.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Texture2D;
}

class ImageDecodeData;

class ImageDecode : public engine::Ref {
public:
    // The single dispatcher, created on first use.
    static ImageDecode* shareCCImageDecode();
    // Deletes the dispatcher with every pending record; their loads then reach nobody.
    static void destroyCCImageDecode();
    ~ImageDecode() override;

    // Takes ownership of `record` and starts loading its path. A record pending for the same
    // path is deleted and replaced; the load already under way serves the new record.
    void appendImageData(ImageDecodeData* record);
    // Completion of a load: invokes the callback of the record stored under the path the
    // texture reports, then deletes the record. A load whose record has no callback left (its
    // map is gone) releases the texture from the cache.
    void addImageAsyncCallBack(engine::Texture2D* texture);

    // The number of records waiting for their picture.
    size_t pendingCount() const { return m_pending.size(); }
    bool isPending(const std::string& path) const { return m_pending.count(path) != 0; }

private:
    ImageDecode() = default;
    void onLoaded(const std::string& path, engine::Texture2D* texture);

    std::map<std::string, ImageDecodeData*> m_pending;
};
