// Modality of the lobby's pop-ups and scene dialogs: a window-size layer with an optional black
// veil that takes every touch through a swallowing one-by-one listener at scene-graph priority (so the
// top-most modal layer gets each touch first and nothing under it does), an optional close on a tap
// that ends outside a given node, and a back-key policy (key code 6).
//
// How a screen uses it: derive, call initModal(veil alpha, policy) first in its initialiser, build its
// content, then closeOnTapOutside(panel) where the screen closes on such a tap. Override onBackKey() or
// onTapOutside() for anything the policies do not cover.
#pragma once

#include "dialog/DialogBase.h"

namespace engine {
class LayerColor;
class Touch;
}  // namespace engine

class ModalLayer : public DialogBase {
public:
    enum class BackKey {
        PassThrough,     // no key listener: the key reaches the lobby (which ignores it under dialogs)
        Stop,            // every key release is marked as handled, nothing more
        CloseSilently,   // handled; the back key closes without a sound
        CloseWithClick,  // handled; the back key plays the click (sound 0) and closes
    };

    // Content size = window size; a black veil of `veilAlpha` (none when negative) behind everything;
    // the touch listener and, unless PassThrough, the key listener. False when the layer fails.
    bool initModal(int veilAlpha, BackKey policy);

    // Touches ending outside `area`'s rectangle (its world origin and its content size) close the
    // screen without a sound; null turns it off. `area` is not retained: pass a descendant.
    void closeOnTapOutside(engine::Node* area) { m_outsideArea = area; }
    // True when `worldPoint` lies in `node`'s rectangle (world origin, content size; scale ignored).
    static bool containsWorldPoint(const engine::Node* node, const engine::Vec2& worldPoint);

    engine::LayerColor* getVeil() const { return m_veil; }
    BackKey getBackKeyPolicy() const { return m_backKey; }

protected:
    ModalLayer() = default;

    // A touch began on the screen; the touch is taken (and swallowed) whatever this does.
    virtual void onModalTouchBegan(engine::Touch* touch) { (void)touch; }
    // A taken touch moved.
    virtual void onModalTouchMoved(engine::Touch* touch) { (void)touch; }
    // A touch ended (outside-tap closing already checked).
    virtual void onModalTouchEnded(engine::Touch* touch) { (void)touch; }
    // A touch ended outside the area given to closeOnTapOutside: closes without a sound.
    virtual void onTapOutside() { close(); }
    // The back key was released (never called with the PassThrough policy).
    virtual void onBackKey();

private:
    engine::LayerColor* m_veil = nullptr;
    engine::Node* m_outsideArea = nullptr;
    BackKey m_backKey = BackKey::PassThrough;
};
