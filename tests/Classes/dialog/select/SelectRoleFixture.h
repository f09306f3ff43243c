// The sprite choices over the sample resources on the offscreen view: the dialog world of DialogTest
// (stand-in lobby, recorded sounds) with the lobby's common sheets loaded, so that pictures have their
// sizes and the fighters' frames exist, and the matching managers started clean.
#pragma once

#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/select/SelectRoleSeed.h"

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerGuideManager.h"
#include "engine/render/Label.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"

#include "obj_user.pb.h"

#include <string>

class SelectRoleTest : public DialogTest {
protected:
    void SetUp() override
    {
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        DialogTest::SetUp();
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        // The sound files stay where the dialog world wrote them.
        engine::FileUtils::getInstance()->addSearchPath(dir.path());
        SceneUtil::loadStartSheets();
        for (const char* sheet : {"res/main_res", "res/icon_res", "res/role_res"}) GameFlowLinks::addKeptSheet(sheet);
        GameUser* user = GameManager::getInstance()->getGameUser();
        user->setUserId(selectseed::kOwnId);
        qv::obj_user profile;
        profile.set_userid(selectseed::kOwnId);
        profile.set_nickname("Swift Fox");
        user->setGameUserdata(profile);
        selectseed::modes();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        GameSkillManager::removeSelf();
        PlayerGuideManager::removeSelf();
    }

    template <class Screen> Screen* open(Screen* screen)
    {
        GameComm::addDialogSceneToMainLayer(screen);
        stepFrames(1);
        return screen;
    }

    // The newest toast's text on the running scene's root layer; "" when none is shown.
    std::string lastToast() const
    {
        engine::Node* root = SceneUtil::runningRootLayer();
        std::string text;
        if (!root) return text;
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() != DialogTip::TAG_TIP) continue;
            if (const auto* label = findLabel(child)) text = label->getString();
        }
        return text;
    }
    static const engine::Label* findLabel(const engine::Node* node)
    {
        if (auto* label = dynamic_cast<const engine::Label*>(node)) return label;
        for (const engine::Node* child : node->getChildren())
            if (const engine::Label* found = findLabel(child)) return found;
        return nullptr;
    }
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }

    testsupport::ScreenCheck screen;
};
