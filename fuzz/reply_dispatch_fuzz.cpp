// Feeds arbitrary bytes as the payload of a received message of any type the client takes, parsed
// as the frame decoder would, and dispatches it into the handlers that the managers registered, as
// the hub does for every reply and push: no handler may crash on what a server can send.
#include "Widget/DialogTip.h"
#include "core/GameComm.h"
#include "core/GameManager.h"
#include "core/GameMessagePool.h"
#include "core/GameSetConf.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHallManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerLoginPrizeManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "proto/QuorProtoMgr.h"

#include <google/protobuf/message_lite.h>
#include <google/protobuf/stubs/common.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every manager with its permanent handlers, as the lobby has them.
void buildManagers()
{
    GameHallManager::getInstance();
    GamePresenceManager::getInstance();
    GameArticleManager::getInstance()->initDafult();
    GameNpcManager::getInstance()->initDafult();
    GameRoleManager::getInstance()->initDafult();
    GameSkillManager::getInstance()->initDafult();
    GameUpstarManager::getInstance()->initDafult();
    GameGradingManager::getInstance()->initDafult();
    GameHeadManager::getInstance()->initDafult();
    GameFightManager::getInstance();
    GameShopManager::getInstance();
    PlayerFriendManager::getInstance();
    PlayerInviteManager::getInstance();
    PlayerChatManager::getInstance();
    PlayerMailManager::getInstance();
    PlayerRankManager::getInstance();
    PlayerLoginPrizeManager::getInstance();
    PlayerChargeManager::getInstance();
    PlayerCheckInManager::getInstance();
    PlayerGuideManager::getInstance();
    PlayerSeasonManager::getInstance();
    PlayerLocalDataManager::getInstance()->initDefault();
    PlayerCommManager::getInstance()->initDefault();
    PlayerSevenDayManager::getInstance();
    PlayerTaskManager::getInstance();
}

struct World {
    std::vector<std::string> types;
    GameManager* hub = nullptr;

    World()
    {
        engine::setLogSink([](const std::string&) {});
        google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string folder = std::string(base) + "/qvfuzz-dispatch-" + std::to_string(getpid()) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(folder);
        static std::string made = folder;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        files->setWritablePath(folder);
        files->setSearchPaths({folder});
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1334, 750));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, DialogTip::TAG_SCENE_MAIN_LAYER);
        director->runWithScene(scene);
        director->step(0);
        hub = GameManager::getInstance();
        hub->init();
        hub->getGameUser()->setUserId(4242);
        GameSetConf::getInstance();
        buildManagers();
        for (int id = 0; id < QuorProtoMgr::kProtoCount; ++id) {
            const char* name = QuorProtoMgr::getProtoName(id);
            if (!name) continue;
            std::unique_ptr<google::protobuf::MessageLite> probe(
                GameMessagePool::getInstance()->CreateMessageLite(name));
            if (probe) types.push_back(name);
        }
        if (types.empty()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    static unsigned runs = 0;
    if (size < 1) return 0;
    const std::string& type = world.types[data[0] % world.types.size()];
    std::unique_ptr<google::protobuf::MessageLite> message(GameMessagePool::getInstance()->CreateMessageLite(type));
    if (!message || !message->ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;
    world.hub->dispatch(message.get());
    // Toasts and one-frame work end; what the replies piled up is dropped now and then, as leaving
    // the lobby does, so runs stay alike.
    engine::Director::getInstance()->step(5.0f);
    engine::AutoreleasePool::getInstance().drain();
    if (++runs % 512 == 0) {
        GameComm::clearAllData();
        buildManagers();
    }
    return 0;
}
