// The help dialog: its frame, tabs, help pages and input.
#include "dialog/help/SceneDialogHelp.h"

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"

#include "Widget/GuideNode.h"
#include "Widget/GuideTip.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "dialog/LeftTabColumn.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/TabStrip.h"
#include "scene/SceneUtil.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds a modal help window whose left tabs fill one shared content node, either with a picture
// pager or with a prop table. The frame, the panel and the content node must exist before
// createTab opens the first tab, because the tab handlers write into that node. Arrows and swipes
// both end in onClickArrow, which moves m_page and then updates the picture, its bubbles and the
// current dot in place. In guide mode a tutorial frame and a tip are added last, over the back
// button.
constexpr int kGuideZ = 10;

std::string pagePicture(int page)
{
    // Page 0 gives "other/help_desc0.png". Even the longest 32-bit int makes 30 characters, so the
    // buffer holds any result and its terminator.
    char name[32];
    std::snprintf(name, sizeof(name), "other/help_desc%d.png", page);
    return name;
}

}  // namespace

// Takes onClose over on every path: it is deleted here when the allocation fails, and otherwise
// init stores or deletes it. After a failed init only the dialog may be deleted here; deleting
// onClose as well would free it twice.
SceneDialogHelp* SceneDialogHelp::create(bool guide, GameDelegateBase* onClose)
{
    auto* dialog = new (std::nothrow) SceneDialogHelp();
    if (!dialog) {
        delete onClose;
        return nullptr;
    }
    if (!dialog->init(guide, onClose)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SceneDialogHelp::init(bool guide, GameDelegateBase* onClose)
{
    // The callback is the dialog's from here on, whatever happens next; only the guide calls it.
    m_guide = guide;
    if (guide)
        setCloseCallback(onClose);
    else
        delete onClose;
    // Comes after the callback is settled, so a failure here leaves create with nothing but the
    // dialog to delete.
    if (!initModal(-1, BackKey::CloseWithClick)) return false;
    setTag(TAG_DIALOG_HELP);
    useSheet("res/charge_res");
    const engine::Size win = getContentSize();

    LobbyFrameSpec spec;
    spec.titleFrame = "help_img_0.png";
    m_frame = LobbyFrame::create(spec);
    addChild(m_frame);
    m_frame->setButtonHandler([this](int tag) {
        onMenuCallback(tag);
        return true;
    });

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("charge_img_2.png", engine::Rect(150, 300, 50, 30));
    const engine::Size ps(1160, 640);
    panel->setContentSize(ps);
    // The centre lies 40 + 580 = 620 left of the window's right edge and 10 + 320 = 330 above its
    // bottom, which leaves margins of 40 and 10.
    panel->setPosition(win.width - 40 - ps.width / 2, 10 + ps.height / 2);
    addChild(panel, 1);
    m_panel = panel;
    m_content = engine::Node::create();
    m_content->setContentSize(engine::Size(ps.width - 100, ps.height - 10));
    m_content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_content->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(m_content);

    createTab();
    // Still true while createTab opens the first tab, which keeps onClickLeftTab silent; from here
    // on each tab change plays the click.
    m_firstTab = false;
    if (guide) createGuideForCloseButton();
    return true;
}

void SceneDialogHelp::createTab()
{
    const std::vector<LeftTabColumn::Tab> tabs = {{TAB_PAGES, TEXT_HELP_PAGES_TAB},
                                                  {TAB_PROPS_1, TEXT_HELP_PROPS_1_TAB},
                                                  {TAB_PROPS_2, TEXT_HELP_PROPS_2_TAB},
                                                  {TAB_PROPS_3, TEXT_HELP_PROPS_3_TAB}};
    m_leftTabs = LeftTabColumn::create(tabs, TAG_TAB_MENU, [this](int tag) { onClickLeftTab(tag); });
    addChild(m_leftTabs, 2);
    // The 0 is a position in the list above, while the handler takes a tag, so both calls must
    // name the same tab: entry 0 is TAB_PAGES.
    m_leftTabs->select(0);
    onClickLeftTab(TAB_PAGES);
}

void SceneDialogHelp::onClickLeftTab(int tag)
{
    if (!m_firstTab) GameFlowLinks::playEffect(SOUND_CLICK);
    LeftTabColumn::showLabels(m_leftTabs, tag);
    switch (tag) {
    case TAB_PAGES:
        initTab1();
        break;
    case TAB_PROPS_1:
        initTab2(PROP_TYPE_1);
        break;
    case TAB_PROPS_2:
        initTab2(PROP_TYPE_2);
        break;
    case TAB_PROPS_3:
        initTab2(PROP_TYPE_3);
        break;
    default:
        break;
    }
}

void SceneDialogHelp::initTab1()
{
    // This also removes the prop table, so the next initTab2 finds none under its tag and builds a
    // new one.
    m_content->removeAllChildren();
    m_page = 0;
    const engine::Size cs = m_content->getContentSize();
    engine::Sprite* picture = engine::Sprite::create(pagePicture(0));
    picture->setPosition(cs.width / 2, cs.height / 2);
    m_content->addChild(picture, 0, TAG_PAGE_PICTURE);
    initDesc(picture, 0);

    engine::Menu* arrows = engine::Menu::create();
    arrows->setContentSize(cs);
    arrows->setPosition(0, 0);
    m_content->addChild(arrows, 1);
    for (int step : {-1, +1}) {
        engine::Sprite* arrow = SceneUtil::frameSprite("help_arrow.png");
        const engine::Size as = arrow->getContentSize();
        engine::MenuItem* item = engine::MenuItem::create([this, step](engine::Ref*) { onClickArrow(step); });
        item->setContentSize(as);
        arrow->setPosition(as.width / 2, as.height / 2);
        // One frame serves both directions; the back arrow is its mirror image.
        arrow->setFlippedX(step < 0);
        item->addChild(arrow);
        item->setTag(step);
        // Each arrow reaches 35 beyond the content's edge. The content is inset by 50 on both
        // sides of the panel, so the arrows still end 15 inside it.
        item->setPosition(step < 0 ? as.width / 2 - 35 : cs.width - as.width / 2 + 35, cs.height / 2);
        arrows->addChild(item);
    }

    for (int i = 0; i < PAGE_COUNT; ++i) {
        engine::Sprite* dot = SceneUtil::frameSprite("help_page1.png");
        dot->setScale(0.5f);
        // With a content width of 1060 the dots stand at x 430, 470 and 510.
        dot->setPosition(cs.width / 2 - 100 + 40 * i, dot->getContentSize().height / 2 + 5);
        m_content->addChild(dot, 0, TAG_PAGE_DOT + i);
    }
    engine::Sprite* current = SceneUtil::frameSprite("help_page0.png");
    current->setScale(0.5f);
    // The current-page mark starts on dot 0, one z-level above it, and onClickArrow later moves it
    // by looking up TAG_PAGE_DOT + page.
    current->setPosition(m_content->getChildByTag(TAG_PAGE_DOT)->getPosition());
    m_content->addChild(current, 1, TAG_CURRENT_DOT);
}

void SceneDialogHelp::onClickArrow(int step)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    // In C++ the remainder of a negative number is not positive, hence the added PAGE_COUNT: from
    // page 0 with step -1, -1 % 3 is -1, plus 3 is 2, the last page. From page 2 with step +1 the
    // result is 0.
    m_page = ((m_page + step) % PAGE_COUNT + PAGE_COUNT) % PAGE_COUNT;
    auto* picture = dynamic_cast<engine::Sprite*>(m_content->getChildByTag(TAG_PAGE_PICTURE));
    // A prop tab has no page picture, so a swipe there stops here; initTab1 sets m_page back to 0
    // when the pages return.
    if (!picture) return;
    picture->setTexture(pagePicture(m_page));
    initDesc(picture, m_page);
    engine::Node* dot = m_content->getChildByTag(TAG_PAGE_DOT + m_page);
    engine::Node* current = m_content->getChildByTag(TAG_CURRENT_DOT);
    if (dot && current) current->setPosition(dot->getPosition());
}

void SceneDialogHelp::onMenuCallback(int tag)
{
    if (tag == TAG_BACK) {
        close(SOUND_CLOSE);
    } else if (tag == TAG_MONEY_PLUS) {
        GameFlowLinks::playEffect(SOUND_CLICK);
        LobbyScreenTable::open(BTN_CHARGE);
    }
}

void SceneDialogHelp::onModalTouchBegan(engine::Touch* touch)
{
    (void)touch;
    m_swipeArmed = true;
}

void SceneDialogHelp::onModalTouchMoved(engine::Touch* touch)
{
    if (!m_swipeArmed) return;
    // Measures one move event, not the whole drag. A move from x 300 to 288 gives -12 and turns to
    // the next page; a move of exactly 10 does not count.
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (std::fabs(dx) <= SWIPE_STEP) return;
    // One page per touch, however far the finger goes on.
    m_swipeArmed = false;
    onClickArrow(dx < 0 ? +1 : -1);
}

void SceneDialogHelp::createGuideForCloseButton()
{
    engine::Node* back = m_frame->getBackButton();
    if (!back) return;
    const engine::Size bs = back->getContentSize();
    // The button's middle is taken in its own coordinates and converted to world ones. These are
    // then used as positions inside the dialog, which fits as long as the dialog itself stands
    // unscaled at the origin.
    const engine::Vec2 centre = back->convertToWorldSpace(engine::Vec2(bs.width / 2, bs.height / 2));
    if (GuideNode* frame = GuideNode::create(bs)) {
        frame->setPosition(centre);
        addChild(frame, kGuideZ);
    }
    // The tip's point lies 20 inside the button's left edge, at half its height.
    GuideTip* tip = GuideTip::create(SceneUtil::str(TEXT_HELP_GUIDE_BACK), engine::Vec2(0, -1),
                                     engine::Vec2(centre.x - bs.width / 2 + 20, centre.y), bs, 20);
    if (tip) addChild(tip, kGuideZ);
}
