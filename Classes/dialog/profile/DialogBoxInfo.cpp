// The box contents pop-up.
#include "dialog/profile/DialogBoxInfo.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include "Widget/WidgetRichText.h"
#include "data/GameArticleManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjArticleFixBox.h"
#include "data/QuorGameObjArticleRandBox.h"
#include "dialog/ArticleIcon.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "particle/ParticleEffect.h"
#include "scene/SceneUtil.h"

namespace {

// Shows one article as an opened box: initItem looks it up, fills the title plate, then has
// buildUpperBox fill the top half of the inner frame and buildContents the bottom half. This
// helper finds the content list by the article's dynamic type, fixed or random; another kind of
// article gives null and leaves the content row empty. Both build steps measure m_inner, so it
// must be set before they run. An unknown id still opens the frame, without a title or contents.
const QuorGameObjArticleBoxItems* contentsOf(const QuorGameObjArticle& article)
{
    if (auto* fixed = dynamic_cast<const QuorGameObjArticleFixBox*>(&article)) return &fixed->items;
    if (auto* random = dynamic_cast<const QuorGameObjArticleRandBox*>(&article)) return &random->items;
    return nullptr;
}

}  // namespace

DialogBoxInfo* DialogBoxInfo::create(int articleId)
{
    return engine::createAutoreleased<DialogBoxInfo>(articleId);
}

bool DialogBoxInfo::initItem(int articleId)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_articleId = articleId;
    const QuorGameObjArticle* box = GameArticleManager::getInstance()->getArticleById(articleId);

    FramedPopupSpec spec;
    spec.size = engine::Size(PANEL_WIDTH, PANEL_HEIGHT);
    FramedPopup popup = FramedPopup::build(this, spec);
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    m_panel = popup.frame;
    m_inner = popup.inner;
    if (box) {
        engine::Label* name = SceneUtil::label(box->name, 24);
        name->enableOutline(engine::Color4B(34, 136, 180, 255), 2);
        // Its baseline 5 points above the plate's bottom, as the sprite and prop pop-ups place theirs.
        name->setAnchorPoint(engine::Vec2(0.5f, 0));
        name->setPosition(popup.plate->getContentSize().width / 2, 5);
        popup.plate->addChild(name);
        m_title = name;
        buildUpperBox(*box);
        buildContents(*box);
    } else {
        engine::log("DialogBoxInfo: no article %d", articleId);
    }
    // Done for an unknown article too, so the empty frame can be dismissed in the same way. It
    // needs m_panel, which is set above.
    closeOnTapOutside(m_panel);
    return true;
}

void DialogBoxInfo::buildUpperBox(const QuorGameObjArticle& box)
{
    const engine::Size inner = m_inner->getContentSize();
    engine::NineSliceSprite* upper =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(30, 30, 10, 10));
    // Leaves 15 points free on each side and takes the upper half: an inner height of 300 gives a
    // box 150 high, centred at y 225.
    const engine::Size size(inner.width - 30, inner.height / 2);
    upper->setContentSize(size);
    upper->setPosition(inner.width / 2, inner.height - size.height / 2);
    m_inner->addChild(upper);
    m_upperBox = upper;

    // The opened picture's frame name is derived from the article's icon name, and its width
    // decides how much room the description gets.
    engine::Sprite* opened = SceneUtil::frameSprite(box.icon + "_open.png");
    const float pictureWidth = opened->getContentSize().width;
    opened->setPosition(pictureWidth / 2 + 10, size.height / 2 - 15);
    upper->addChild(opened);
    m_opened = opened;
    // A missing or damaged effect file is skipped (the reader logs it).
    if (ParticleEffect* effect = ParticleEffect::create("particles/box_open_effect.p", nullptr, nullptr)) {
        // Picture and effect are both children of the upper box, so the position can be copied;
        // the higher order draws the effect over the picture.
        effect->setPosition(opened->getPosition());
        upper->addChild(effect, 1);
        effect->start();
    }

    // The 40 points are 10 left of the picture, 10 between picture and text, and 20 right of the
    // text. A box 400 wide with a picture 120 wide leaves 240.
    const float textWidth = size.width - pictureWidth - 40;
    // A picture too wide to leave any room drops the description instead of building it with a
    // zero or negative width.
    if (textWidth > 0) {
        WidgetRichText* desc = WidgetRichText::create(box.desc.c_str(), engine::Size(textWidth, 0), 4, SceneUtil::FONT,
                                                      22, engine::Color3B(13, 113, 160), 1);
        if (desc) {
            const engine::Size d = desc->getContentSize();
            // Taking off the full width and half the height keeps the text 20 from the right edge
            // and level with the picture's centre, however many lines it wraps to.
            desc->setPosition(size.width - 20 - d.width, size.height / 2 - 15 - d.height / 2);
            upper->addChild(desc);
        }
    }
}

float DialogBoxInfo::slotX(int index, int count, float innerWidth, float pictureWidth)
{
    // The slots share the width less 150, starting 90 from the left and ending 60 from the right.
    // For width 450 and three entries a slot is 100, so entry 0 with a picture 50 wide gets 90 +
    // 50 - 25 = 115. The count must not be zero; buildContents returns early on an empty list.
    const float slot = (innerWidth - 150) / static_cast<float>(count);
    return 90 + slot / 2 + slot * static_cast<float>(index) - pictureWidth / 2;
}

engine::Node* DialogBoxInfo::getSlot(int index) const
{
    // Null means an index out of range as well as an entry whose icon could not be made.
    return index >= 0 && index < static_cast<int>(m_slots.size()) ? m_slots[index] : nullptr;
}

void DialogBoxInfo::buildContents(const QuorGameObjArticle& box)
{
    const QuorGameObjArticleBoxItems* items = contentsOf(box);
    if (!items || items->empty()) return;
    const engine::Size inner = m_inner->getContentSize();
    const int n = static_cast<int>(items->size());
    // Filled with nulls up front so that slot i stays entry i even when an earlier icon is
    // missing.
    m_slots.assign(n, nullptr);
    for (int i = 0; i < n; ++i) {
        const QuorGameObjArticleBoxItem& entry = *(*items)[i];
        // An entry the catalogue does not know keeps its slot, empty.
        ArticleIcon* icon =
            ArticleIcon::create(entry.articleid, entry.maxcount, ICON_MAX_WIDTH, ArticleIcon::Fit::AtMost);
        if (!icon) continue;
        // A quarter of the height is the middle of the lower half, the part the upper box leaves
        // free.
        icon->setPosition(slotX(i, n, inner.width, icon->getPictureWidth()), inner.height / 4);
        m_inner->addChild(icon);
        m_slots[i] = icon;
    }
}

void DialogBoxInfo::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
