// Screen checks for render tests: a screen opened offscreen over the sample resources of
// scripts/make_sample_resources, its key elements found by tag or name, their places on the window
// compared with the layout's figures, and its screenshot written to the gallery.
//
// How to use (inside a test whose fixture gives a fresh director and engine singletons):
//
//     testsupport::ScreenCheck screen;
//     ASSERT_TRUE(screen.attach()) << "no offscreen GL context";  // 1334 x 750, resources set
//     // ... build the screen: run a scene, add a dialog, step a few frames ...
//     screen.expect({{"account button", screen.byTag(400003), {667, 118}, {200, 76}},
//                    {"version label", screen.byTag(10800), {kAny, 728}, {}}});
//     screen.expectApart("single match", screen.byTag(101000), "mode picker", screen.byTag(101003));
//     screen.screenshot("login");  // <build>/gallery/login.png
//
// Positions are window points (origin bottom left) of an element's centre, sizes the element's
// size on the window (its scale and its parents' scales applied); kAny skips one figure.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

#include <initializer_list>
#include <string>

namespace engine {
class GLViewOffscreen;
class Node;
}  // namespace engine

namespace testsupport {

// A figure that is not checked.
constexpr float kAny = -1e9f;

// The folder of sample resources, written once per test program into a folder kept to its end.
const std::string& sampleResources();
// <build folder>/gallery, made on first use.
const std::string& galleryDir();

class ScreenCheck {
public:
    static constexpr int kWidth = 1334;
    static constexpr int kHeight = 750;

    // One element's expected place: centre and size on the window (kAny skips a figure).
    struct Figure {
        std::string what;
        const engine::Node* node;
        engine::Vec2 centre;
        engine::Size size;
    };

    // Puts the program's 1334 x 750 offscreen view on the director, installs the renderer and makes
    // the sample resources the resource root (the search paths set afterwards still apply). False
    // when no offscreen context can be made.
    bool attach();
    engine::GLViewOffscreen* view() const { return m_view; }

    // Depth-first search from `root` (the running scene when null) for the first node with the tag
    // or name; null when none.
    static engine::Node* byTag(int tag, const engine::Node* root = nullptr);
    static engine::Node* byName(const std::string& name, const engine::Node* root = nullptr);
    // The node's rectangle on the window: its content box through every transform above it.
    static engine::Rect windowRect(const engine::Node* node);

    // Checks each figure within `tolerance` points; a missing node fails with its name. With
    // checkDrawnToo(true), each figure's node must also be drawn (expectDrawn).
    void expect(std::initializer_list<Figure> figures, float tolerance = 1.0f) const;
    void checkDrawnToo(bool on) { m_checkDrawn = on; }
    // Fails when the two elements' window rectangles overlap by more than `slack` points.
    void expectApart(const std::string& whatA, const engine::Node* a, const std::string& whatB, const engine::Node* b,
                     float slack = 0.5f) const;
    // Fails unless `inner` lies inside `outer` on the window (within `slack` points).
    void expectInside(const std::string& whatInner, const engine::Node* inner, const std::string& whatOuter,
                      const engine::Node* outer, float slack = 0.5f) const;

    // Fails unless the node is drawn: it and every ancestor up to the running scene visible, its
    // effective opacity (its own times each cascading ancestor's) above 0, and its window box of
    // non-zero size inside the window (within `slack` points). The reason names the first failing test.
    void expectDrawn(const std::string& what, const engine::Node* node, float slack = 0.5f) const;
    // Fails when the node is drawn by the rule above; a node not on the screen counts as not drawn.
    void expectNotDrawn(const std::string& what, const engine::Node* node) const;
    // Empty when the node is drawn, otherwise why not.
    static std::string whyNotDrawn(const engine::Node* node, float slack = 0.5f);

    // Draws one frame (dt 0) and writes it to <gallery>/<name>.png; the path, or "" on failure.
    std::string screenshot(const std::string& name) const;

private:
    // expectDrawn for a figure of expect(), within the window as far as the figure itself lies in it.
    void expectDrawnAsPlaced(const Figure& f, const engine::Rect& windowBox) const;

    engine::GLViewOffscreen* m_view = nullptr;
    bool m_checkDrawn = false;
};

}  // namespace testsupport
