// The login scene's boxes about the account this device keeps: one when it could not be kept, one
// before a new guest would replace an account whose password is gone.
#include "scene/SceneLogin.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogWaiting.h"
#include "core/GameDelegate.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

const engine::Color4B kOkColour(198, 96, 0, 255);
const engine::Color4B kCancelColour(54, 99, 150, 255);

// These texts are newer than some text tables: a table without them still gets words.
const char* text(int id, const char* fallback)
{
    const char* found = SceneUtil::str(id);
    return found && *found ? found : fallback;
}

// A box with cancel and OK on `layer` under `tag`, unless one is there; its choice goes to `delegate`.
void addTwoButtonBox(engine::Node* layer, int tag, const char* content, const char* okCaption,
                     GameDelegateBase* delegate)
{
    if (layer->getChildByTag(tag)) {
        delete delegate;
        return;
    }
    engine::Label* cancel = SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, kCancelColour);
    engine::Label* ok = SceneUtil::buttonLabel(okCaption, 28, kOkColour);
    DialogCommon* box = DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok, content,
                                             engine::Size(600, 380), engine::Node::create());
    if (!box) {
        delete delegate;
        return;
    }
    box->delegate = delegate;
    layer->addChild(box, 50000, tag);
}

}  // namespace

void SceneLogin::showAccountNotKept()
{
    addTwoButtonBox(this, TAG_ACCOUNT_NOT_KEPT,
                    text(TEXT_ACCOUNT_NOT_KEPT, "This account could not be kept on this device."),
                    text(TEXT_ACCOUNT_RETRY, "Retry"), MakeDelegate(this, &SceneLogin::onAccountNotKeptBox));
}

bool SceneLogin::onAccountNotKeptBox(void* result)
{
    auto* choice = static_cast<DialogCommonResult*>(result);
    if (!choice || choice->button != 1) return true;
    GameUser* user = GameManager::getInstance()->getGameUser();
    if (user->saveAccount()) return true;
    // Still not kept: the box again, once this one has gone.
    if (engine::Node* old = getChildByTag(TAG_ACCOUNT_NOT_KEPT)) old->setTag(-1);
    showAccountNotKept();
    return true;
}

void SceneLogin::askToReplaceAccount()
{
    addTwoButtonBox(this, TAG_ACCOUNT_UNREADABLE,
                    text(TEXT_ACCOUNT_UNREADABLE,
                         "The account on this device could not be read. Make a new guest account instead?"),
                    SceneUtil::str(TEXT_OK), MakeDelegate(this, &SceneLogin::onReplaceAccountBox));
}

bool SceneLogin::onReplaceAccountBox(void* result)
{
    auto* choice = static_cast<DialogCommonResult*>(result);
    if (!choice || choice->button != 1) return true;
    DialogWaiting::show();
    registerGuest();
    return true;
}
