// The fuzz targets' shared set-up.
#include "fuzz/support/FuzzScratch.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"

#include <google/protobuf/message_lite.h>
#include <google/protobuf/stubs/common.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fuzzworld {

// Sets up what is shared across the process on first use: each function-local static is filled by
// a lambda that runs once, and later calls return the stored result. The scratch folder comes
// first, because the sample resources are generated inside it and asking for its path also
// silences the logs. A caller that wants a running scene gets the resource root, the view and the
// frame size in place before the scene starts.
const std::string& scratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after static destructors would.
    static const std::string* folder = new std::string([] {
        engine::setLogSink([](const std::string&) {});
        google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string path = std::string(base) + "/qvfuzz-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(path);
        // The handler uses the error_code overload, so a failed removal is dropped instead of
        // throwing during exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return path;
    }());
    return *folder;
}

const std::string& sampleResources()
{
    static const std::string folder = [] {
        const std::string out = scratchFolder() + "res";
        const std::string command =
            std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources '" + out + "' > /dev/null 2>&1";
        // A failed script is remembered too: the empty result stays and the script is not run
        // again.
        return std::system(command.c_str()) == 0 ? out : std::string();
    }();
    return folder;
}

bool attachOffscreenView()
{
    // One context for the process: GL objects belong to the context that made them.
    static engine::GLViewOffscreen* view = [] {
        engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
        engine::GLViewOffscreen* made = engine::GLViewOffscreen::create("fuzz", 1334, 750);
        // The static keeps this pointer for the life of the process, so it takes a reference of
        // its own.
        if (made) made->retain();
        return made;
    }();
    if (!view) return false;
    view->makeCurrent();
    engine::Director::getInstance()->setView(view);
    engine::Renderer::install();
    return true;
}

engine::Scene* runSampleScene()
{
    engine::FileUtils::getInstance()->setResourceRoot(sampleResources());
    // The result is ignored because the scene is created and stepped with or without a view.
    attachOffscreenView();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1334, 750));
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->step(0);
    return scene;
}

}  // namespace fuzzworld
