// The skill preview on a real GL context over files made at test time: a frame sheet per fighter,
// one small effect file under every effect name the scripts use, and sprite records giving each
// fighter its two active skills. The layer sits on a running scene and the clock is stepped.
#pragma once

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameRoleManager.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "fight/SkillDisplayLayer.h"
#include "fight/SkillDisplayScript.h"

#include <gtest/gtest.h>

#include "Classes/particle/ParticleFileWriter.h"
#include "engine/render/TestImages.h"
#include "support/OffscreenView.h"
#include "support/ScreenCheck.h"
#include "support/TempDir.h"

#include "msg_spirite.pb.h"

#include <cmath>
#include <set>
#include <string>

namespace skilldisplaytest {

// Fighter n (1001..1020) has the skills of the game's table: 100101 / 100102 for 1001, ...,
// 800101 / 800102 for 1008, then 1100901 / 1100902 for 1009 up to 1102001 / 1102002 for 1020.
inline int firstSkillOf(int fighter)
{
    return fighter <= 1008 ? (fighter - 1000) * 100000 + 101 : 1100001 + (fighter - 1000) * 100;
}

inline std::string sheetPlist(int fighter)
{
    return "role/role" + std::to_string(fighter) + "_fps.plist";
}

// Counts finish callbacks and can act from inside one.
struct FinishRecorder {
    int calls = 0;
    SkillDisplayLayer* lastLayer = nullptr;
    std::function<void(SkillDisplayLayer*)> then;

    bool onFinish(void* arg)
    {
        ++calls;
        lastLayer = static_cast<SkillDisplayLayer*>(arg);
        if (then) then(lastLayer);
        return true;
    }
    GameDelegateBase* delegate() { return MakeDelegate(this, &FinishRecorder::onFinish); }
};

// Textures need a GL context: the program's offscreen view (the screen checks' one), current but not
// drawn into, with files found only in the test's own folder.
class SkillDisplayTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;
    static constexpr int kFrameSize = 16;  // of every figure frame, before scaling

    void SetUp() override
    {
        using testsupport::ScreenCheck;
        engine::GLViewOffscreen* view =
            testsupport::sharedOffscreenView("screen-check", ScreenCheck::kWidth, ScreenCheck::kHeight);
        ASSERT_NE(view, nullptr) << "no offscreen GL context";
        engine::Director::destroyInstance();
        view->makeCurrent();
        view->setFrameSize(ScreenCheck::kWidth, ScreenCheck::kHeight);
        engine::Director::getInstance()->setView(view);
        // No renderer: these tests read the scene, not pixels, and frames go by unseen and fast.
        engine::GLStateCache::invalidate();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("role")));
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("particles")));
        for (int fighter = 1001; fighter <= 1020; ++fighter) writeSheet(fighter, 3);
        writeEffects();
        giveRecords();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    void TearDown() override
    {
        scene = nullptr;
        // The director takes the scene and its layers with it, before the caches they release into.
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Renderer::destroyInstance();
        engine::FileUtils::destroyInstance();
        GameRoleManager::removeSelf();
        GameUpdateTime::removeSelf();
        GameParticlesManager::removeSelf();
        GameManager::destroyInstance();
    }

    // A sheet of `frames` frames of kFrameSize squared, named as the layer looks for them.
    void writeSheet(int fighter, int frames)
    {
        const std::string id = std::to_string(fighter);
        const int w = kFrameSize * frames;
        auto px = rendertest::solid(w, kFrameSize, 40, static_cast<unsigned char>(fighter % 200), 200, 255);
        ASSERT_TRUE(rendertest::writePng(dir.file("role/role" + id + "_fps.png"), px, w, kFrameSize));
        std::string entries;
        for (int i = 0; i < frames; ++i) {
            entries += "<key>role" + id + "_fps" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                       std::to_string(i * kFrameSize) +
                       ",0},{16,16}}</string><key>offset</key><string>{0,0}</string>"
                       "<key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>";
        }
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(
            dir.file(sheetPlist(fighter)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                entries +
                "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
                "<string>role" +
                id + "_fps.png</string></dict></dict></plist>\n"));
    }

    // One short burst of white dots under every effect name of every script.
    void writeEffects()
    {
        auto dot = rendertest::solid(4, 4, 255, 255, 255, 255);
        ASSERT_TRUE(rendertest::writePng(dir.file("particles/dot.png"), dot, 4, 4));
        particletest::EmitterSpec spec;
        spec.duration = {true, 400, 400};
        spec.maxCount = 8;
        spec.emission = particletest::Scaled::constant(40);
        spec.life = particletest::Scaled::constant(300);
        spec.scale = particletest::Scaled::constant(6);
        spec.image = "dot.png";
        const std::string text = particletest::effect({spec});
        std::set<std::string> names;
        for (const SkillDisplayScript& s : skillDisplayScripts())
            for (const SkillDisplayNode& n : s.nodes)
                if (!n.effect.empty()) names.insert(n.effect);
        for (const std::string& name : names)
            ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(dir.file("particles/" + name + ".p"), text));
    }

    static void giveRecords()
    {
        qv::rsp_spirit reply;
        for (int fighter = 1001; fighter <= 1020; ++fighter) {
            qv::obj_spirite* row = reply.add_spirites();
            row->set_spiriteid(fighter);
            row->set_activeskill1(firstSkillOf(fighter));
            row->set_activeskill2(firstSkillOf(fighter) + 1);
            row->set_isopen(1);
        }
        GameRoleManager::getInstance()->onRspSprite(reply);
    }

    // A layer of `size` on the scene.
    SkillDisplayLayer* addLayer(engine::Size size = engine::Size(600, 300))
    {
        SkillDisplayLayer* layer = SkillDisplayLayer::create(size);
        scene->addChild(layer);
        return layer;
    }

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->step(kDt);
    }
    // Frames of kDt until `seconds` have passed (the first frame whose sum reaches them).
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kDt - 1e-3)); }

    // The node of the running script named after `effect` (the `nth` one, counted from 0), anywhere
    // under the layer.
    static engine::Node* effectNode(const SkillDisplayLayer* layer, const std::string& effect, int nth = 0)
    {
        const SkillDisplayScript* script = layer->player().script();
        if (!script) return nullptr;
        for (size_t i = 0; i < script->nodes.size(); ++i)
            if (script->nodes[i].effect == effect && nth-- == 0) return layer->player().node(static_cast<int>(i));
        return nullptr;
    }
    static bool sheetLoaded(int fighter)
    {
        return engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheetPlist(fighter));
    }

    testsupport::TempDir dir;
    engine::Scene* scene = nullptr;
};

}  // namespace skilldisplaytest
