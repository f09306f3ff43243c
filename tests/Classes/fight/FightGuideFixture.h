// The tutorial battle headless: the sprite and skill tables it needs (sprite 1001 with the water bolt
// 1100101, the opponent's sprite 1002, both 45 points in radius and quick), the tutorial's state from
// makeGuideFightData, the scene pushed in tutorial mode, and synthetic joystick, button and tap input.
#pragma once

#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/WidgetJoystick.h"
#include "engine/render/Label.h"
#include "fight/FightConsole.h"
#include "fight/FightGuideHandler.h"
#include "fight/FightGuidePopLayer.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"

#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

#include <cmath>
#include <functional>
#include <vector>

class FightGuideTest : public FightTest {
protected:
    using Code = engine::EventTouch::EventCode;
    static constexpr float kRadius = 45;

    void SetUp() override
    {
        FightTest::SetUp();
        loadGuideTables();
    }

    static void loadGuideTables()
    {
        qv::rsp_spirit sprites;
        for (int id : {1001, 1002}) {
            qv::obj_spirite* row = sprites.add_spirites();
            row->set_spiriteid(id);
            row->set_isopen(1);
            row->set_view(300);
            row->set_speed(300);
            row->set_volume(static_cast<int>(kRadius));
            row->set_maxbulletcnt(3);
            row->set_initbulletcnt(3);
            row->set_initblood(100);
            row->set_initmaxblood(100);
            if (id == 1001) row->set_activeskill1(FightGuideHandler::GUIDE_SKILL);
        }
        GameRoleManager::getInstance()->onRspSprite(sprites);
        qv::rsp_active_skill skills;
        qv::obj_active_skill* bolt = skills.add_skills();
        bolt->set_skillid(FightGuideHandler::GUIDE_SKILL);
        bolt->set_skillname("Water Bolt");
        bolt->set_skilldesc("A bolt of water");
        bolt->set_cd(500);
        bolt->set_effectid(100111);
        GameSkillManager::getInstance()->onRspActiveSkill(skills);
        qv::rsp_skill_effect effects;
        for (int id : {100111, 100112}) {
            qv::obj_skill_effect* row = effects.add_effects();
            row->set_effectid(id);
            row->set_count(1);
            row->set_showfile(id == 100111 ? "role_1001_atk0" : "role_1001_atk0_bz");
            row->set_distance(id == 100111 ? 600 : 0);
            row->set_speed(id == 100111 ? 600 : 0);
            row->set_lasttime(id == 100111 ? 1000 : 600);
        }
        GameSkillManager::getInstance()->onRspSkillEffect(effects);
    }

    // Starts the tutorial as the sprite choice does and steps until the battle is built.
    FightGuideHandler* startGuide()
    {
        PlayerGuideManager::getInstance()->setIsGuiding(true);
        fight()->makeGuideFightData();
        layer = enterAndLoad(true);
        if (!layer) return nullptr;
        guide = dynamic_cast<FightGuideHandler*>(layer->getController());
        return guide;
    }

    static FightMap* map() { return FightMap::getInstance(); }
    static FightPlayer* me() { return map() ? map()->getMyself() : nullptr; }

    // The stick is held on the left half and pointed at `target()` (map points) each frame until
    // `done()` or `seconds` have passed; then it is let go. True when `done()` came.
    bool walk(const std::function<engine::Vec2()>& target, const std::function<bool()>& done, float seconds = 8)
    {
        const engine::Vec2 home(250, 250);
        touch(Code::Began, 1, home.x, home.y);
        bool reached = false;
        for (int i = 0; i < static_cast<int>(seconds * 60) && !reached; ++i) {
            engine::Vec2 d = target() - me()->getPosition();
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length > 0.01f) d = engine::Vec2(d.x / length * 80, d.y / length * 80);
            touch(Code::Moved, 1, home.x + d.x, home.y + d.y);
            director()->step(kDt);
            reached = done();
        }
        touch(Code::Ended, 1, home.x, home.y);
        director()->step(kDt);
        return reached;
    }
    bool walkUntilStep(int step, const std::function<engine::Vec2()>& target)
    {
        return walk(target, [this, step] { return guide->getGuideStep() == step; });
    }

    FightGuidePopLayer* pop() const
    {
        for (engine::Node* child : layer->getChildren())
            if (auto* p = dynamic_cast<FightGuidePopLayer*>(child)) return p;
        return nullptr;
    }
    // Jumps the script to the attack step, as closing picture 3 does; the pictures opened on the way go.
    void skipToAttack()
    {
        while (guide->getGuideStep() < FightGuideHandler::STEP_PICTURE_3) guide->nextStep();
        std::vector<engine::Node*> pictures;
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<FightGuidePopLayer*>(child)) pictures.push_back(child);
        for (engine::Node* picture : pictures) picture->removeFromParent();
        guide->nextStep();
        director()->step(kDt);
    }
    void tap(float x, float y)
    {
        touch(Code::Began, 7, x, y);
        touch(Code::Ended, 7, x, y);
        director()->step(kDt);
    }
    // The first waiting item of `kind`, or null.
    engine::Node* item(int kind) const
    {
        for (const auto& it : guide->getTempItems())
            if (it->getTag() == kind) return it.get();
        return nullptr;
    }
    // Presses the first skill button, drags it toward `degrees` and lets go.
    void shoot(float degrees)
    {
        FightSkillBtn* button = layer->getConsole()->getFirstButton();
        const engine::Size size = button->getContentSize();
        const engine::Vec2 c = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const float a = degrees * 0.017453292f;
        const engine::Vec2 to = c + engine::Vec2(std::cos(a) * 60, std::sin(a) * 60);
        touch(Code::Began, 2, c.x, c.y);
        director()->step(kDt);
        touch(Code::Moved, 2, to.x, to.y);
        director()->step(kDt);
        touch(Code::Ended, 2, to.x, to.y);
    }
    int shownScore() const { return std::atoi(layer->getScoreLabel()->getString().c_str()); }

    SceneFight* layer = nullptr;
    FightGuideHandler* guide = nullptr;
};
