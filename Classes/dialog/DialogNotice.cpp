// The announcement board of the login scene.
#include "dialog/DialogNotice.h"

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/WidgetRichText.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

#include <vector>

// Shows the game user's announcements in a scrolling panel with a single enter button. initItem
// builds the frame and the button, then hands createContent a container whose width is already
// set; createContent fills it and gives it its height. Only after that can the scroll view be
// placed, because its starting offset depends on the height. A press of the button goes through
// onClickEnterGame to the base class's close.
DialogNotice* DialogNotice::create(GameDelegateBase* enterCallback)
{
    return engine::createAutoreleased<DialogNotice>(enterCallback);
}

bool DialogNotice::initItem(GameDelegateBase* enterCallback)
{
    setCloseCallback(enterCallback);
    engine::Node* inner = nullptr;
    engine::Node* background = SceneUtil::framedPanel(this, WIDTH, HEIGHT, &inner);
    engine::Label* title = SceneUtil::label(SceneUtil::str(TEXT_NOTICE_TITLE), 34);
    title->setPosition(WIDTH / 2, HEIGHT - 31);
    background->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(WIDTH, HEIGHT));
    menu->setPosition(0, 0);
    engine::Label* enterLabel = SceneUtil::label(SceneUtil::str(TEXT_ENTER), 28);
    enterLabel->setTextColor(engine::Color4B(21, 117, 0, 255));
    engine::MenuItem* enter = SceneUtil::scaleButton(
        "comm_img_1.png", [this](engine::Node* sender) { onClickEnterGame(sender); }, enterLabel);
    enter->setPosition(WIDTH / 2, 56);
    menu->addChild(enter, 0, TAG_ENTER_BUTTON);
    background->addChild(menu);

    engine::Size innerSize = inner->getContentSize();
    engine::Size viewSize(innerSize.width - 4, innerSize.height - 6);
    engine::Node* container = engine::Node::create();
    // createContent wraps the rich texts to this width, so it has to be set first; the height
    // stays 0 until the elements are measured. The 30 taken off leaves 15 on either side once the
    // offset below centres the container.
    container->setContentSize(engine::Size(viewSize.width - 30, 0));
    createContent(container);
    engine::ScrollView* scroll = engine::ScrollView::create(viewSize, container);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setPosition((innerSize.width - viewSize.width) / 2, (innerSize.height - viewSize.height) / 2);
    // The first title at the top of the view, the container centred across it.
    scroll->setContentOffset(engine::Vec2((viewSize.width - container->getContentSize().width) / 2,
                                          viewSize.height - container->getContentSize().height));
    inner->addChild(scroll);

    SceneUtil::makeModal(this);
    return true;
}

void DialogNotice::createContent(engine::Node* container)
{
    float width = container->getContentSize().width;
    std::vector<engine::Node*> elements;
    for (const QuorGameObjAnnoun& notice : GameManager::getInstance()->getGameUser()->getAnnouns()) {
        engine::Label* title = SceneUtil::label(notice.title, 28);
        title->setTextColor(engine::Color4B(13, 113, 160, 255));
        elements.push_back(title);
        // Rich text: the announcement may carry colour and picture markup.
        if (WidgetRichText* content = WidgetRichText::create(notice.content.c_str(), engine::Size(width, 0), 7,
                                                             SceneUtil::FONT, 24, engine::Color3B(86, 173, 214), 1))
            elements.push_back(content);
    }
    // One margin of 10, then 10 more with each element: heights of 30 and 100 give 10 + 40 + 110 =
    // 160. Without announcements the container is just 10 high.
    float height = 10;
    for (engine::Node* e : elements) height += e->getContentSize().height + 10;
    container->setContentSize(engine::Size(width, height));
    float top = height - 10;
    // Places the elements downwards, as y grows upwards and each is anchored at its bottom left.
    // In the example above top starts at 150, the first element sits at 120 and the second at 10,
    // which leaves the bottom margin.
    for (engine::Node* e : elements) {
        e->setAnchorPoint(engine::Vec2(0, 0));
        float h = e->getContentSize().height;
        e->setPosition(0, top - h);
        container->addChild(e);
        top -= h + 10;
    }
}

void DialogNotice::onClickEnterGame(engine::Node*)
{
    close(SOUND_OK);
}
