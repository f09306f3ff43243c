// The login scene's boxes about the account this device keeps: one when it could not be kept, one
// before a new guest would replace an account whose password is gone.
#include "scene/SceneLogin.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogWaiting.h"
#include "core/GameDelegate.h"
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

DialogCommon* twoButtonBox(const char* content, const char* okCaption)
{
    engine::Label* cancel = SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, kCancelColour);
    engine::Label* ok = SceneUtil::buttonLabel(okCaption, 28, kOkColour);
    DialogCommon* box = DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok, content,
                                             engine::Size(600, 380), engine::Node::create());
    return box;
}

}  // namespace

void SceneLogin::showAccountNotKept()
{
    if (getChildByTag(TAG_ACCOUNT_NOT_KEPT)) return;
    DialogCommon* box = twoButtonBox(text(TEXT_ACCOUNT_NOT_KEPT, "This account could not be kept on this device."),
                                     text(TEXT_ACCOUNT_RETRY, "Retry"));
    if (!box) return;
    box->delegate = MakeDelegate(this, &SceneLogin::onAccountNotKeptBox);
    addChild(box, 50000, TAG_ACCOUNT_NOT_KEPT);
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
    if (getChildByTag(TAG_ACCOUNT_UNREADABLE)) return;
    DialogCommon* box =
        twoButtonBox(text(TEXT_ACCOUNT_UNREADABLE, "The account on this device could not be read. Make a new guest "
                                                   "account instead?"),
                     SceneUtil::str(TEXT_OK));
    if (!box) return;
    box->delegate = MakeDelegate(this, &SceneLogin::onReplaceAccountBox);
    addChild(box, 50000, TAG_ACCOUNT_UNREADABLE);
}

bool SceneLogin::onReplaceAccountBox(void* result)
{
    auto* choice = static_cast<DialogCommonResult*>(result);
    if (!choice || choice->button != 1) return true;
    DialogWaiting::show();
    registerGuest();
    return true;
}
