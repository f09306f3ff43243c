// The lobby's player badge: head picture, nickname, id, grade and the level with its progress bar.
// Follows nickname and head changes; a tap opens the profile.
#pragma once

#include "engine/nodes/Node.h"

namespace qv {
class rsp_change_head;
class rsp_change_nick;
class obj_user;
}  // namespace qv

class GameDelegateBase;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class HeadItem : public engine::Node {
public:
    // Registers the nickname and head-change listeners.
    HeadItem();
    // Removes both listeners.
    ~HeadItem() override;

    static HeadItem* create();
    bool init() override { return Node::init() && initItem(); }
    virtual bool initItem();

    void setName(const char* name);
    // The grading label from the own grading id; called each time the lobby is entered.
    void setGrade();
    // Level digits, "level" caption and the experience bar.
    void refreshLevel();
    // A pushed qv::obj_user: refreshes what it carries.
    bool onRspData(const qv::obj_user& objUser);
    bool onRspChangeNick(const qv::rsp_change_nick& reply);
    bool onRspChangeHead(const qv::rsp_change_head& reply);

    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Node* getLevelNode() const { return m_levelNode; }

private:
    void showHead(int headId);

    GameDelegateBase* m_nickListener = nullptr;
    GameDelegateBase* m_headListener = nullptr;
    engine::Label* m_nameLabel = nullptr;
    engine::Sprite* m_headSprite = nullptr;
    engine::Label* m_gradingLabel = nullptr;
    engine::Node* m_levelNode = nullptr;
};
