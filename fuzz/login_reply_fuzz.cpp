// Feeds arbitrary login and registration replies to the logged-in user as the login road does: the
// request arms its one-shot handler, the reply is dispatched through the hub. The first byte picks
// the reply (even: login, odd: registration), the rest is its payload, mutated field by field. No
// reply crashes, and a login that did not succeed (or that offers an update) leaves no session key.
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredSettings.h"
#include "fuzz/support/FuzzScratch.h"
#include "fuzz/support/WireMutator.h"
#include "host/CredentialStore.h"
#include "host/DesktopHost.h"
#include "host/MemoryCredentialStore.h"

#include "msg_quorregister.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    if (size >= 2 && seed % 4 != 0) {
        const size_t payload = fuzzwire::mutate(data + 1, size - 1, maxSize - 1, seed);
        if (payload) return payload + 1;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

namespace {

struct World {
    World()
    {
        fuzzworld::scratchFolder();
        // Never destroyed: the bridge it fills is a static that may go first at exit.
        static host::DesktopHost* desktop = new host::DesktopHost();
        desktop->install();
        host::CredentialStore::setShared(std::make_shared<host::MemoryCredentialStore>());
        engine::FileUtils::getInstance()->setWritablePath(fuzzworld::scratchFolder());
        engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1334, 750));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, 9100002);
        director->runWithScene(scene);
        director->step(0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 1) return 0;
    GameManager* hub = GameManager::getInstance();
    GameUser* user = hub->getGameUser();
    const char none[8] = {};
    user->setSessionKey(none);
    if (data[0] % 2 == 0) {
        qv::rsp_login reply;
        if (!reply.ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;
        user->login(nullptr, "guest10001", "p4ss-10001", 0, 0);
        hub->dispatch(&reply);
        char key[8];
        user->getSessionKey(key);
        const bool succeeded = reply.result() == qv::rsp_login::RESULT_SUCCESS && !reply.has_updateinf();
        if (!succeeded && std::memcmp(key, none, sizeof(key)) != 0) std::abort();
    } else {
        qv::rsp_register reply;
        if (!reply.ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;
        user->regNewUser(nullptr);
        hub->dispatch(&reply);
    }
    engine::Director::getInstance()->step(2.0f);
    engine::AutoreleasePool::getInstance().drain();
    // The stored account starts over now and then, as a new install does.
    static unsigned runs = 0;
    if (++runs % 256 == 0) {
        GameManager::destroyInstance();
        engine::StoredSettings::destroyInstance();
        host::CredentialStore::setShared(std::make_shared<host::MemoryCredentialStore>());
    }
    return 0;
}
