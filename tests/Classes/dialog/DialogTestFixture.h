// A clean lobby world for the dialog tests: the application fixture's fresh director and singletons,
// a running scene whose root layer is a stand-in lobby with its dialog layer, the sound table's files
// with the effects preloaded over a recording silent backend, touch and key injection.
#pragma once

#include "tests/Classes/app/AppTestFixture.h"
#include "tests/Classes/core/FakeLobby.h"

#include "core/GameComm.h"
#include "core/GameSoundTable.h"
#include "data/GameArticleManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/SheetRefs.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "msg_articles.pb.h"
#include "obj_user.pb.h"
#include "support/LogCapture.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class DialogTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SheetRefs::reset();
        audio = std::make_shared<engine::SilentAudioBackend>();
        engine::AudioEngine::getInstance()->setBackend(audio);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(dir.file("soundandroid"));
        for (SoundId id = 0; id < GameSoundTable::SOUND_COUNT; ++id)
            std::ofstream(dir.file(GameSoundTable::fileOf(id))) << "s";
        GameAudioManager* sounds = GameAudioManager::getInstance();
        sounds->preLoadEffect();
        // The preloader is a thread of its own, so this wait is on the wall: wide, for a loaded machine.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!sounds->isEffectsLoaded() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));

        engine::Scene* scene = engine::Scene::create();
        lobby = FakeLobby::create();
        lobby->buildDialogLayer();
        scene->addChild(lobby, 0, TAG_SCENE_MAIN_LAYER);
        director()->runWithScene(scene);
        director()->step(0);
        audio->clearCalls();
    }
    void TearDown() override
    {
        SheetRefs::reset();
        AppTest::TearDown();
    }

    // The text table where text N reads "text N" (for N below 420), so that tests can tell texts apart.
    void writeNumberedTexts()
    {
        engine::FileUtils::getInstance()->createDirectory(dir.file("chs/str"));
        std::ofstream table(dir.file("chs/str/comm_str.txt"));
        for (int i = 0; i < 420; ++i) table << i << ":text " << i << ";";
    }

    engine::Node* dialogLayer() const { return lobby->getDialogLayer(); }
    engine::EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    void tap(float x, float y, int id = 1)
    {
        dispatcher()->handleTouch(engine::EventTouch::EventCode::Began, id, engine::Vec2(x, y));
        dispatcher()->handleTouch(engine::EventTouch::EventCode::Ended, id, engine::Vec2(x, y));
    }
    void tapWorld(const engine::Vec2& p) { tap(p.x, p.y); }
    void backKey()
    {
        dispatcher()->handleKey(engine::KeyCode::Back, true);
        dispatcher()->handleKey(engine::KeyCode::Back, false);
    }
    // The sound ids played since the last check (ids sharing a file give the lower one).
    std::vector<int> takeSounds()
    {
        std::vector<int> ids;
        for (const auto& call : audio->calls()) {
            if (call.op != "playEffect") continue;
            for (SoundId id = 0; id < GameSoundTable::SOUND_COUNT; ++id) {
                const std::string file = GameSoundTable::fileOf(id);
                if (call.path.size() >= file.size() &&
                    call.path.compare(call.path.size() - file.size(), file.size(), file) == 0) {
                    ids.push_back(id);
                    break;
                }
            }
        }
        audio->clearCalls();
        return ids;
    }
    // Ends the frame so that removed nodes are released.
    void settle() { stepFrames(1, 0); }

    // The profile the pushes apply to.
    static void seedProfile(int gold, int money)
    {
        qv::obj_user user;
        user.set_userid(10001);
        user.set_gold(gold);
        user.set_money(money);
        GameManager::getInstance()->getGameUser()->setGameUserdata(user);
    }
    // Catalogue records: (id, icon) pairs.
    static void seedArticles(const std::vector<std::pair<int, std::string>>& rows)
    {
        qv::rsp_articles reply;
        reply.set_userid(10001);
        for (const auto& row : rows) {
            qv::obj_articles* a = reply.add_articles();
            a->set_articlesid(row.first);
            a->set_name("article " + std::to_string(row.first));
            a->set_icon(row.second);
        }
        GameArticleManager::getInstance()->onRspArticles(reply);
    }

    FakeLobby* lobby = nullptr;
    std::shared_ptr<engine::SilentAudioBackend> audio;
};
