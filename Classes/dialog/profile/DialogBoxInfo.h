// The box contents: a treasure box's name, its opened picture with a looping effect, its description,
// and one picture per content entry with its count. It only shows; it sends nothing. A tap outside
// its panel or its close button closes it.
#pragma once

#include "dialog/ModalLayer.h"

#include <vector>

namespace engine {
class Node;
}

class DialogBoxInfo : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 480;
    static constexpr float PANEL_HEIGHT = 400;
    static constexpr float ICON_MAX_WIDTH = 50;

    static DialogBoxInfo* create(int articleId);
    bool init(int articleId) { return initItem(articleId); }
    bool initItem(int articleId);

    void onClickClose(engine::Node* sender);

    int getArticleId() const { return m_articleId; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInnerFrame() const { return m_inner; }
    engine::Node* getUpperBox() const { return m_upperBox; }
    engine::Node* getOpenedPicture() const { return m_opened; }
    // The box's name on the title plate (null for an unknown box).
    engine::Node* getTitle() const { return m_title; }
    // The picture of content entry `index`, or null when its slot is empty.
    engine::Node* getSlot(int index) const;
    // The x of entry `index`'s picture centre for `count` entries in an inner frame `innerWidth`
    // wide, the picture `pictureWidth` wide once scaled.
    static float slotX(int index, int count, float innerWidth, float pictureWidth);

private:
    void buildUpperBox(const class QuorGameObjArticle& box);
    void buildContents(const class QuorGameObjArticle& box);

    int m_articleId = 0;
    engine::Node* m_panel = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_title = nullptr;
    engine::Node* m_upperBox = nullptr;
    engine::Node* m_opened = nullptr;
    std::vector<engine::Node*> m_slots;
};
