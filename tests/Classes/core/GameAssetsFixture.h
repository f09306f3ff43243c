// Shared by the downloader's tests: a delegate that records its notices, a storage folder,
// and stepped engine frames that deliver the downloader's notices.
#pragma once

#include "core/GameAssetsManager.h"
#include "core/GameAssetsManagerDelegateProtocol.h"
#include "core/GameAssetsManagerHelper.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

struct RecordingDelegate : GameAssetsManagerDelegateProtocol {
    std::vector<std::string> events;  // "unzip", "success", "error 4"; progress is kept apart
    std::vector<int> progress;
    std::function<void(const std::string&)> onEvent;

    void note(const std::string& event)
    {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
    void onError(GameAssetsManager::ErrorCode code) override { note("error " + std::to_string(code)); }
    void onProgress(int bytes) override
    {
        progress.push_back(bytes);
        if (onEvent) onEvent("progress");
    }
    void onSuccess() override { note("success"); }
    void onUnCompress() override { note("unzip"); }
    bool finished() const
    {
        return !events.empty() && (events.back() == "success" || events.back().rfind("error", 0) == 0);
    }
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

inline bool fileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Bytes that differ at every position, so a misplaced resume shows.
inline std::string packageBytes(size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

class GameAssetsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // One frame of the engine's loop: the downloader delivers at most one notice.
    static void frame() { engine::Director::getInstance()->step(1.0f / 60); }

    // The storage folder (with a trailing "/", as the downloader keeps it), inside a folder of
    // the test's own so that anything escaping it lands where the test can look.
    std::string storage() const { return m_root.path() + "/store/"; }

    // Most tests talk to plain-HTTP servers, as a host that allows them would; `plainHttp` false keeps
    // the downloader's own default (HTTPS only).
    std::unique_ptr<GameAssetsManager> makeManager(const std::string& url, const std::string& fileName, int size,
                                                   bool plainHttp = true)
    {
        auto manager = std::make_unique<GameAssetsManager>(url.c_str(), (m_root.path() + "/store").c_str());
        if (plainHttp) manager->setPlainHttpAllowed(true);
        manager->setDelegate(&delegate);
        manager->setConnectionTimeout(3);
        manager->setZipFileName(fileName.c_str());
        manager->setApkFileName(fileName.c_str());
        manager->setTotalSize(size);
        manager->setSoTypeName(".so");
        return manager;
    }

    // Steps frames (one notice each) until the run has finished or `seconds` have passed. Wall time:
    // the download runs on a worker thread against nginx, so the limit is wide for a loaded machine.
    bool runFrames(GameAssetsManager& manager, double seconds = 60)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!manager.isRunning() && manager.getHelper()->pendingCount() == 0) return true;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    testsupport::TempDir m_root;
    bool m_storageMade = GameAssetsManager::createDirectory((m_root.path() + "/store").c_str());
    RecordingDelegate delegate;
    testsupport::LogCapture logs;
};
