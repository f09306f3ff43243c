// The staging folder of a resource package: entries are unpacked beside the storage folder and moved
// into it only once every entry came out whole, so a failed or interrupted unpack never leaves part of
// a package on the search path. A marker file written before the move lets the next start finish a
// move that was cut short; a staging folder without it is thrown away.
#pragma once

#include "core/GameAssetsManager.h"
#include "core/GameAssetsUnzip.h"

#include <cstdio>
#include <string>

class GameAssetsStaging : public GameAssetsUnzipSink {
public:
    // `storagePath` ends in "/"; the staging folder is the storage folder's name + ".unpack", the
    // marker its name + ".unpack.whole", both beside it.
    explicit GameAssetsStaging(const std::string& storagePath);
    ~GameAssetsStaging() override;
    GameAssetsStaging(const GameAssetsStaging&) = delete;
    GameAssetsStaging& operator=(const GameAssetsStaging&) = delete;

    // Removes what a previous run left and makes an empty staging folder; false (logged) when it can't.
    bool begin();
    // Checks that every staged path can take its place (no file where a folder goes, no folder where
    // a file goes), writes the marker and moves everything into the storage folder. False with `out`
    // set when a path can't take its place (nothing moved) or a move fails (the marker stays, so the
    // next start finishes it).
    bool commit(GameAssetsManager::ErrorCode& out);
    // Removes the staging folder (and the marker): the storage folder stays as it was.
    void discard();

    // At start: finishes a move that the marker says was under way, else removes a staging folder
    // left by an unpack that did not end. Nothing when neither exists.
    static void recover(const std::string& storagePath);

    const std::string& folder() const { return m_staging; }
    const std::string& marker() const { return m_marker; }

    // GameAssetsUnzipSink: everything goes below the staging folder.
    bool makeFolder(const std::string& relative) override;
    bool openFile(const std::string& relative) override;
    bool write(const char* data, size_t size) override;
    bool closeFile() override;

private:
    // Moves every staged entry into the storage folder; false at the first failure.
    static bool moveAll(const std::string& staging, const std::string& storage);

    std::string m_storage;
    std::string m_staging;
    std::string m_marker;
    FILE* m_file = nullptr;
};
