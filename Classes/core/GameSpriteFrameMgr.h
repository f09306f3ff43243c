// Loads sprite sheets (a property list plus its picture) into the engine's sprite-frame cache once,
// keeps every frame of a loaded sheet alive and remembers each sheet's frame count; the picture can
// also load in the background. Main thread.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

class GameSpriteFrameMgr {
public:
    static GameSpriteFrameMgr* getInstance();
    // Deletes the instance (application teardown); pending background loads are dropped.
    static void destroy();

    // Loads a sheet not known yet and returns its frame count; a known sheet returns its stored count
    // without loading again (also 0 for a sheet whose files were missing).
    int addSpriteFramesWithFileName(std::string plist, std::string image);
    // Loads the picture of a sheet not known yet in the background, then registers it as above.
    void addSpriteFrameWithFileNameUseAsync(std::string plist, std::string image);
    // Completion of the background load: registers the sheet, stores its count, marks it finished.
    void addImageAsyncCallBack(engine::Texture2D* texture, std::string plist, std::string image);
    // True once the background load of `plist` finished.
    bool isAddFinish(std::string plist) const;
    // Forgets a known sheet: its held frames, its frames in the engine's cache, its picture, its count.
    void removeSpriteFramesWithFileName(std::string plist, std::string image);

    // Frames held alive for every loaded sheet.
    size_t heldFrameCount() const { return m_frames.size(); }

    virtual ~GameSpriteFrameMgr();

private:
    GameSpriteFrameMgr() = default;
    int registerSheet(engine::Texture2D* texture, const std::string& plist);

    std::vector<engine::SpriteFrame*> m_frames;  // retained
    std::map<std::string, int> m_counts;
    std::list<std::string> m_finished;
    std::set<std::string> m_pendingImages;
};
