// Building the settings dialog and applying its controls.
#include "Widget/DialogSetting.h"

#include "Widget/WidgetScaleMenuItem.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "core/GameSetConf.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

#include <new>

namespace {

constexpr float PANEL_W = 530.0f;
constexpr float PANEL_H = 440.0f;
// 318 points: the panel's 440 less 62 for the title strip and 30 each for the gaps above and below
// the frame.
constexpr float TEXT_AREA_H = PANEL_H - 62.0f - 30.0f - 30.0f;
constexpr float OPTION_SCALE = 0.7f;
const char* const FONT = "fonts/FZY3JW.TTF";
const engine::Color3B TEXT_COLOR(1, 102, 152);

engine::Label* rowLabel(int textId)
{
    engine::Label* label = engine::Label::createWithTTF(CommStr::getCommStr()->getStr(textId, 0), FONT, 26);
    if (label) label->setColor(TEXT_COLOR);
    return label;
}

// Index 0 is the off picture and 1 the on picture, so the order of the list and the index set
// below have to agree. Each state uses one image for normal and pressed alike.
engine::MenuItemToggle* toggle(const char* offImage, const char* onImage, int tag, bool on,
                               const engine::MenuItem::Callback& callback)
{
    engine::MenuItemToggle* item = engine::MenuItemToggle::create(
        {engine::MenuItemImage::create(offImage, offImage), engine::MenuItemImage::create(onImage, onImage)}, callback);
    item->setTag(tag);
    item->setSelectedIndex(on ? 1 : 0);
    return item;
}

// The reverse of the choice of chosenTag in init(): high is 2, middle is 1 and the rest is 0.
// Change both together, or the marker shows another quality than the one stored.
int qualityOf(int tag)
{
    return tag == DialogSetting::TAG_QUALITY_HIGH ? 2 : (tag == DialogSetting::TAG_QUALITY_MIDDLE ? 1 : 0);
}

}  // namespace

DialogSetting* DialogSetting::create()
{
    return engine::createAutoreleased<DialogSetting>();
}

bool DialogSetting::init()
{
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    setContentSize(director->getWinSize());
    const float W = PANEL_W, H = PANEL_H, A = TEXT_AREA_H;
    // The visible area may start away from (0, 0), so its origin is added: origin (0, 40) and size
    // 960 by 560 give (480, 320).
    const engine::Vec2 centre = director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width / 2,
                                                                            director->getVisibleSize().height / 2);

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::create("new_dialogbg.png", engine::Rect(), engine::Rect(90, 188, 1, 1));
    panel->setPreferredSize(engine::Size(W, H));
    panel->setPosition(centre);
    addChild(panel, 0, TAG_PANEL);

    engine::NineSliceSprite* frame =
        engine::NineSliceSprite::create("comm_img_15.png", engine::Rect(), engine::Rect(35, 35, 5, 5));
    frame->setPreferredSize(engine::Size(W - 50, A));
    frame->setPosition(W / 2, H - 62 - 30 - A / 2);
    panel->addChild(frame);
    // Added before the title so that the title is drawn over it.
    engine::Sprite* ornament = engine::Sprite::create("comm_img_13.png");
    ornament->setPosition(W / 2, H - 21);
    panel->addChild(ornament);
    engine::Sprite* title = engine::Sprite::create("set_title.png");
    title->setPosition(W / 2, H - 31);
    panel->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(W, H));
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, TAG_MENU);
    // The six controls share this callback, and onMenuClick() tells them apart by tag alone, so
    // each needs its tag set.
    const auto click = [this](engine::Ref* sender) { onMenuClick(sender); };

    WidgetScaleMenuItem* close = WidgetScaleMenuItem::create("comm_img_3.png", click, 0.95f, nullptr);
    close->setTag(TAG_CLOSE);
    close->setPosition(W - 20 - close->getContentSize().width / 2, H - 31);
    menu->addChild(close);

    // Rows measured from the inner frame's bottom edge.
    const float frameBottom = H - 62 - 30 - A;
    // Centres of three equal bands of the frame, from the top down. With A = 318 and the frame's
    // bottom at 30 the rows lie at 295, 189 and 83.
    const float rowY[3] = {frameBottom + 5 * A / 6, frameBottom + 3 * A / 6, frameBottom + A / 6};
    const int rowText[3] = {221, 222, 360};
    for (int i = 0; i < 3; ++i) {
        if (engine::Label* label = rowLabel(rowText[i])) {
            // Anchored at the left middle, so captions of different lengths all start at x = 88.
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(88, rowY[i]);
            panel->addChild(label);
        }
    }

    GameSetConf* conf = GameSetConf::getInstance();
    // Only a stored 1 shows as on, the same test that onMenuClick() uses; with a different test
    // the picture and the setting would drift apart.
    engine::MenuItemToggle* music =
        toggle("set_music_0.png", "set_music_1.png", TAG_MUSIC, conf->getSetConf("set_music") == 1, click);
    // Half the width is taken off so that the right edge lies at 442, 88 points from the panel's
    // edge whatever the size of the image.
    music->setPosition(W - 88 - music->getContentSize().width / 2, rowY[0]);
    menu->addChild(music);
    engine::MenuItemToggle* sound =
        toggle("set_music_2.png", "set_music_3.png", TAG_SOUND, conf->getSetConf("set_soundEffect") == 1, click);
    sound->setPosition(W - 88 - sound->getContentSize().width / 2, rowY[1]);
    menu->addChild(sound);

    const int optionTag[3] = {TAG_QUALITY_HIGH, TAG_QUALITY_MIDDLE, TAG_QUALITY_LOW};
    const int optionText[3] = {361, 378, 362};
    const int quality = conf->getSetConf("set_effect_quality");
    // A stored value other than 2 or 1 shows as low.
    const int chosenTag = quality == 2 ? TAG_QUALITY_HIGH : (quality == 1 ? TAG_QUALITY_MIDDLE : TAG_QUALITY_LOW);
    // The first option is centred 35 points left of the sound toggle's left edge, and the others
    // follow to the right. With a toggle 80 wide that is x = 327.
    float x = sound->getPositionX() - sound->getContentSize().width / 2 - 35;
    float previousHalf = 0;
    engine::Vec2 chosen;
    for (int i = 0; i < 3; ++i) {
        engine::MenuItemImage* option =
            engine::MenuItemImage::create("other/set_select_bg0.png", "other/set_select_bg0.png", click);
        option->setTag(optionTag[i]);
        option->setScale(OPTION_SCALE);
        const float half = option->getContentSize().width / 2;
        // The steps use unscaled widths: options 40 wide stand 20 + 20 + 35 = 75 apart, though
        // they are drawn 28 wide.
        if (i > 0) x += previousHalf + half + 35;
        previousHalf = half;
        option->setPosition(x, rowY[2]);
        menu->addChild(option);
        if (engine::Label* label = rowLabel(optionText[i])) {
            // Scaled back so that it shows at full size on the scaled option.
            label->setScale(1 / OPTION_SCALE);
            label->setPosition(-label->getContentSize().width / 2 - 15, option->getContentSize().height / 2);
            option->addChild(label);
        }
        if (optionTag[i] == chosenTag) chosen = option->getPosition();
    }
    // A child of the menu like the options, so an option's position can be copied to it as it is.
    // Being added last, it is drawn over them.
    selectionMarker = engine::Sprite::create("other/set_select_bg1.png");
    selectionMarker->setScale(OPTION_SCALE);
    selectionMarker->setPosition(chosen);
    menu->addChild(selectionMarker);

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DialogSetting::onMenuClick(engine::Ref* sender)
{
    engine::Node* control = dynamic_cast<engine::Node*>(sender);
    if (!control) return;
    GameAudioManager* audio = GameAudioManager::getInstance();
    GameSetConf* conf = GameSetConf::getInstance();
    const int tag = control->getTag();
    switch (tag) {
    case TAG_CLOSE:
        audio->playEffect(1, false);
        // This may destroy the dialog, so no member is used after it.
        removeFromParent();
        break;
    case TAG_MUSIC:
        audio->playEffect(0, false);
        // The stored value decides, not the toggle's index; the audio manager is then told, so the
        // running music follows at once.
        if (conf->getSetConf("set_music") == 1) {
            conf->addSetConf("set_music", 0);
            audio->pauseMusic();
        } else {
            conf->addSetConf("set_music", 1);
            audio->resumMusic();
        }
        break;
    case TAG_SOUND:
        audio->playEffect(0, false);
        // A stored 1 becomes 0 and anything else becomes 1. The click sound above was requested
        // while the old value still held.
        conf->addSetConf("set_soundEffect", conf->getSetConf("set_soundEffect") != 1 ? 1 : 0);
        break;
    case TAG_QUALITY_HIGH:
    case TAG_QUALITY_MIDDLE:
    case TAG_QUALITY_LOW:
        audio->playEffect(0, false);
        // A tap on the option already chosen writes nothing; the marker is then set to the place
        // it already has.
        if (conf->getSetConf("set_effect_quality") != qualityOf(tag))
            conf->addSetConf("set_effect_quality", qualityOf(tag));
        if (selectionMarker) selectionMarker->setPosition(control->getPosition());
        break;
    default:
        break;
    }
}

// The menu's controls lie above this layer and are asked first, so claiming every touch here does
// not block them.
bool DialogSetting::onTouchBegan(engine::Touch*, engine::Event*)
{
    return true;
}

void DialogSetting::onTouchMoved(engine::Touch*, engine::Event*) {}

void DialogSetting::onTouchEnded(engine::Touch*, engine::Event*) {}

void DialogSetting::onEnter()
{
    engine::Layer::onEnter();
}

void DialogSetting::onExit()
{
    engine::Layer::onExit();
}
