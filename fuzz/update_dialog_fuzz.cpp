// Feeds arbitrary update-server replies to the update dialog as the login scene opens it: the reply
// is dispatched through the hub into the dialog's handler, which picks the package, names its file,
// prepares the folder and starts the download, then the frames run on. Downloads go through a proxy
// address that refuses at once, so that no input reaches the network and every one ends in the
// dialog's failure path. No reply crashes the dialog, and the dialog closes cleanly afterwards.
#include "app/GameFlowLinks.h"
#include "core/GameManager.h"
#include "core/GameSetConf.h"
#include "dialog/DialogUpdate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/support/FuzzScratch.h"
#include "fuzz/support/WireMutator.h"
#include "host/DesktopHost.h"

#include "msg_update.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    if (size > 0 && seed % 4 != 0) {
        const size_t mutated = fuzzwire::mutate(data, size, maxSize, seed);
        if (mutated) return mutated;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

namespace {

// Frames a run lets the dialog play: the refused download and its retry timer start within them.
constexpr int kFrames = 45;

struct World {
    engine::Layer* layer = nullptr;
    World()
    {
        // Every transfer goes to a port that refuses: nothing is resolved or fetched for real.
        setenv("http_proxy", "http://127.0.0.1:9", 1);
        setenv("https_proxy", "http://127.0.0.1:9", 1);
        setenv("no_proxy", "", 1);
        // Never destroyed: the bridge it fills is a static that may go first at exit.
        static host::DesktopHost* desktop = new host::DesktopHost();
        desktop->install();
        engine::FileUtils::getInstance()->setWritablePath(fuzzworld::scratchFolder());
        engine::FileUtils::getInstance()->setResourceRoot(fuzzworld::scratchFolder());
        engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
        GameFlowLinks::setServerAddresses("127.0.0.1", "127.0.0.1");
        GameFlowLinks::setUpdatePortOverride(9);
        GameFlowLinks::setLoginPortOverride(9);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1334, 750));
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer, 0, 9100002);
        director->runWithScene(scene);
        director->step(0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    qv::rsp_update reply;
    if (!reply.ParseFromArray(data, static_cast<int>(size))) return 0;
    DialogUpdate* dialog = DialogUpdate::create(nullptr);
    if (!dialog) return 0;
    // Held for the run: a dialog that finds no update removes itself.
    dialog->retain();
    world.layer->addChild(dialog, 100);
    GameManager::getInstance()->dispatch(&reply);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < kFrames; ++i) director->step(1.0f / 30);
    // The dialog may have closed itself (no update); otherwise the player leaves it.
    if (dialog->getParent()) dialog->removeFromParent();
    dialog->release();
    world.layer->removeAllChildren();
    director->step(0);
    engine::AutoreleasePool::getInstance().drain();
    GameSetConf::removeSelf();
    return 0;
}
