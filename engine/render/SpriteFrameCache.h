// The named sprite frames of the loaded sprite sheets. A sheet is a property list in the common
// sprite-sheet format (a "frames" dictionary: per frame its rectangle, trim offset, rotated flag
// and source size; "metadata" naming the texture) and its picture. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds the frames of a sheet; the texture is the one the sheet's metadata names (beside the
    // property list), or the property list's name with ".png". A sheet already added is left
    // as it is. Missing or damaged files log a line and add nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Adds or replaces one frame under a name (retained).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    // Removes the frames the sheet names (read again from the file) and forgets the sheet.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Removes every frame nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    bool addFramesFromSheet(const std::string& plist, const std::string& fullPath, Texture2D* texture,
                            const std::string& textureFile);

    std::map<std::string, SpriteFrame*> m_frames;  // retained
    std::set<std::string> m_loadedSheets;          // resolved property-list paths
};

}  // namespace engine
