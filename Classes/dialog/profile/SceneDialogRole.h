// The player's profile: head, nickname, id, the two grades, five match counters and up to two reward
// boxes, with change account, change nickname and change head. It follows the server's nickname and
// head replies, and red dots ask for a first nickname and point at new heads.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Label;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine
namespace qv {
class rsp_change_head;
class rsp_change_nick;
}  // namespace qv
struct DialogCommonResult;
class QuorGameObjUser;

class SceneDialogRole : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int TAG_CLOSE = 100001;
    static constexpr int TAG_CHANGE_ACCOUNT = 100002;
    static constexpr int TAG_CHANGE_NICK = 100003;
    static constexpr int TAG_CHANGE_HEAD = 100004;
    static constexpr int ARTICLE_CLASS_FIXED_BOX = 88;
    static constexpr int ARTICLE_CLASS_RANDOM_BOX = 89;
    // Texts of table 0.
    static constexpr int TEXT_USER_ID = 74;
    static constexpr int TEXT_CHANGE_ACCOUNT_QUESTION = 101;
    static constexpr int TEXT_LEFT_HEADER = 120;
    static constexpr int TEXT_MIDDLE_HEADER = 121;
    static constexpr int TEXT_RIGHT_HEADER = 122;
    static constexpr int TEXT_FIRST_COUNTER = 125;  // rows 4..0 show texts 125..129
    static constexpr int TEXT_CHANGE_ACCOUNT = 130;
    static constexpr int TEXT_CHANGE_NICK = 131;
    static constexpr int TEXT_CHANGE_HEAD = 132;
    static constexpr int TEXT_FLOG_GRADE = 340;
    static constexpr int TEXT_GRADE = 341;
    static constexpr int TEXT_UPPER_BOX = 342;
    static constexpr int TEXT_LOWER_BOX = 343;

    SceneDialogRole();
    static SceneDialogRole* create();
    bool init() override { return initItem(); }
    bool initItem();

    void onMenuCallBack(engine::Node* sender);
    // The name choice's callback: sends the nickname change.
    bool onChoseNameBack(const char* name);
    bool onRspChangeNick(const qv::rsp_change_nick& reply);
    bool onRspChangeHead(const qv::rsp_change_head& reply);
    // The account-change box: OK (button 1) goes back to the login scene.
    bool onClickSureToChangeAccount(const DialogCommonResult* result);
    void onClickBox(engine::Node* sender);
    // The red dots follow the nickname and the new-head marks.
    void update(float dt) override;

    // The nickname, read whole as a decimal number, is the user id: no nickname was ever chosen.
    static bool nicknameNeverChosen(const QuorGameObjUser& profile);

    engine::Node* getFrame() const { return m_frame; }
    engine::Node* getInnerFrame() const { return m_inner; }
    engine::Node* getColumn(int index) const { return index >= 0 && index < 3 ? m_columns[index] : nullptr; }
    engine::Node* getButton(int tag) const;
    engine::Sprite* getHeadSprite() const { return m_head; }
    engine::Node* getHeadFrame() const { return m_headFrame; }
    engine::Label* getNicknameLabel() const { return m_nickname; }
    engine::Label* getUserIdLabel() const { return m_userId; }
    engine::Label* getGradeLabel(int index) const { return index == 0 ? m_grade : m_flogGrade; }
    engine::Label* getCounterValue(int row) const { return row >= 0 && row < 5 ? m_counters[row] : nullptr; }
    // The reward box item of the upper (0) or lower (1) half, or null when its article is missing.
    engine::Node* getBox(int index) const { return index == 0 ? m_upperBox : m_lowerBox; }

private:
    void buildLeftColumn(engine::Node* column, const QuorGameObjUser& own);
    void buildMiddleColumn(engine::Node* column, const QuorGameObjUser& own);
    void buildRightColumn(engine::Node* column, const QuorGameObjUser& own);
    engine::Node* buildBox(engine::Node* column, engine::Node* menu, int articleId, int textId, float y);

    engine::Node* m_frame = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_menu = nullptr;
    engine::Node* m_columns[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* m_head = nullptr;
    engine::Node* m_headFrame = nullptr;
    engine::Label* m_nickname = nullptr;
    engine::Label* m_userId = nullptr;
    engine::Label* m_grade = nullptr;
    engine::Label* m_flogGrade = nullptr;
    engine::Label* m_counters[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    engine::Node* m_upperBox = nullptr;
    engine::Node* m_lowerBox = nullptr;
};
