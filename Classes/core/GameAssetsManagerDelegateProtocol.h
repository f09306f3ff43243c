// What the owner of a GameAssetsManager implements to hear about its download: every
// notice arrives on the main thread, one per frame, in the order the worker posted them.
#pragma once

#include "core/GameAssetsManager.h"

class GameAssetsManagerDelegateProtocol {
public:
    // The download or the unpacking failed with the code; nothing else follows for this run.
    virtual void onError(GameAssetsManager::ErrorCode /*errorCode*/) {}
    // The bytes of the package on disk so far, counting a part present before a resume.
    virtual void onProgress(int /*bytes*/) {}
    // The package is in place (unpacked, or kept for the installer) and searched first.
    virtual void onSuccess() {}
    // The package is completely on disk; unpacking (or completion for an installer) follows.
    virtual void onUnCompress() {}

protected:
    // The downloader never owns its delegate, so it is never deleted through this interface.
    ~GameAssetsManagerDelegateProtocol() = default;
};
