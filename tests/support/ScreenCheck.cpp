// Screen checks over the sample resources.
#include "support/ScreenCheck.h"

#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "support/OffscreenView.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

const std::string& sampleResources()
{
    // Written once: the script takes a second or two, and every screen of the program reads the same.
    static TempDir* dir = new TempDir();
    static const std::string path = [] {
        std::string out = dir->file("res");
        std::string command =
            std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources '" + out + "' > /dev/null";
        // A failing script fails the test that asked first; the path is kept all the same, so
        // later calls don't run the script again.
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "scripts/make_sample_resources failed";
        return out;
    }();
    return path;
}

const std::string& galleryDir()
{
    static const std::string path = [] {
        std::string dir = std::string(QV_BINARY_DIR) + "/gallery";
        // A folder that can't be made is not reported here; it shows when screenshot() fails to
        // write into it.
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        return dir;
    }();
    return path;
}

bool ScreenCheck::attach()
{
    m_view = sharedOffscreenView("screen-check", kWidth, kHeight);
    if (!m_view) return false;
    // The view outlives the single test, so its context and frame size are set again on each
    // attach.
    m_view->makeCurrent();
    m_view->setFrameSize(kWidth, kHeight);
    engine::Director* director = engine::Director::getInstance();
    director->setView(m_view);
    engine::Renderer::install();
    engine::FileUtils::getInstance()->setResourceRoot(sampleResources());
    return true;
}

namespace {

// Tries a child, then everything below it, before the child's next sibling. The root itself is
// never matched, only its descendants.
template <class Match> engine::Node* search(const engine::Node* root, const Match& match)
{
    if (!root) root = engine::Director::getInstance()->getRunningScene();
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (match(child)) return child;
        if (engine::Node* found = search(child, match)) return found;
    }
    return nullptr;
}

std::string describe(const engine::Rect& r)
{
    char text[128];
    std::snprintf(text, sizeof(text), "centre (%.1f, %.1f) size %.1f x %.1f", r.getMidX(), r.getMidY(), r.size.width,
                  r.size.height);
    return text;
}

bool overlapBeyond(const engine::Rect& a, const engine::Rect& b, float slack)
{
    // Negative when the boxes are apart on this axis. Boxes spanning x 0 to 100 and 99.8 to 200
    // share 0.2, which a slack of 0.5 still counts as apart, however much they share in height.
    float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > slack && h > slack;
}

}  // namespace

engine::Node* ScreenCheck::byTag(int tag, const engine::Node* root)
{
    return search(root, [tag](const engine::Node* n) { return n->getTag() == tag; });
}

engine::Node* ScreenCheck::byName(const std::string& name, const engine::Node* root)
{
    return search(root, [&name](const engine::Node* n) { return n->getName() == name; });
}

engine::Rect ScreenCheck::windowRect(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    engine::AffineTransform t = node->getNodeToWorldTransform();
    // All four corners are needed because a rotation can make any of them the extreme one: a 100 x
    // 50 box turned by 90 degrees comes out 50 x 100.
    const engine::Vec2 corners[] = {t.apply(engine::Vec2(0, 0)), t.apply(engine::Vec2(size.width, 0)),
                                    t.apply(engine::Vec2(0, size.height)),
                                    t.apply(engine::Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void ScreenCheck::expect(std::initializer_list<Figure> figures, float tolerance) const
{
    for (const Figure& f : figures) {
        // A missing node is recorded as a failure and the loop goes on, so one run reports every
        // wrong figure.
        if (!f.node) {
            ADD_FAILURE() << f.what << ": not on the screen";
            continue;
        }
        engine::Rect r = windowRect(f.node);
        auto check = [&](const char* figure, float want, float got) {
            // An exact comparison is enough, since kAny reaches this point without any arithmetic
            // done on it.
            if (want == kAny) return;
            EXPECT_NEAR(got, want, tolerance) << f.what << " " << figure << " (" << describe(r) << ")";
        };
        check("centre x", f.centre.x, r.getMidX());
        check("centre y", f.centre.y, r.getMidY());
        // A size of 0 x 0 means that no size is checked. With 200 x 0 the height is checked
        // against 0, so skipping just one side takes kAny.
        if (f.size.width != 0 || f.size.height != 0) {
            check("width", f.size.width, r.size.width);
            check("height", f.size.height, r.size.height);
        }
        if (m_checkDrawn) expectDrawnAsPlaced(f, r);
    }
}

// Derives the allowed overhang from the expected figure, not from the measured box, so an element
// that strays off the window by itself still fails.
void ScreenCheck::expectDrawnAsPlaced(const Figure& f, const engine::Rect& r) const
{
    const bool sized = f.size.width != 0 || f.size.height != 0;
    // A point figure on a node without a box (an emitter) is drawn by what it emits, not by its box.
    if (!sized && (r.size.width <= 0 || r.size.height <= 0)) return;
    // A layout that puts an element partly past the window's edge allows that much of it outside.
    float slack = 0.5f;
    if (sized && f.centre.x != kAny && f.centre.y != kAny) {
        const float left = f.centre.x - f.size.width / 2, right = f.centre.x + f.size.width / 2;
        const float bottom = f.centre.y - f.size.height / 2, top = f.centre.y + f.size.height / 2;
        // The largest overhang on any side, plus half a point, becomes the slack for all four
        // edges. A centre x of 1300 with width 200 ends at 1400, so the slack is 1400 - 1334 + 0.5
        // = 66.5. A kAny size is hugely negative, which makes both terms of its axis negative and
        // leaves the slack to the other axis.
        slack = std::max({slack, -left + 0.5f, right - kWidth + 0.5f, -bottom + 0.5f, top - kHeight + 0.5f});
    }
    expectDrawn(f.what, f.node, slack);
}

void ScreenCheck::expectApart(const std::string& whatA, const engine::Node* a, const std::string& whatB,
                              const engine::Node* b, float slack) const
{
    if (!a || !b) {
        // When both nodes are missing, only the first is named.
        ADD_FAILURE() << (a ? whatB : whatA) << ": not on the screen";
        return;
    }
    engine::Rect ra = windowRect(a), rb = windowRect(b);
    EXPECT_FALSE(overlapBeyond(ra, rb, slack))
        << whatA << " (" << describe(ra) << ") overlaps " << whatB << " (" << describe(rb) << ")";
}

void ScreenCheck::expectInside(const std::string& whatInner, const engine::Node* inner, const std::string& whatOuter,
                               const engine::Node* outer, float slack) const
{
    if (!inner || !outer) {
        ADD_FAILURE() << (inner ? whatOuter : whatInner) << ": not on the screen";
        return;
    }
    engine::Rect ri = windowRect(inner), ro = windowRect(outer);
    bool inside = ri.getMinX() >= ro.getMinX() - slack && ri.getMaxX() <= ro.getMaxX() + slack &&
                  ri.getMinY() >= ro.getMinY() - slack && ri.getMaxY() <= ro.getMaxY() + slack;
    EXPECT_TRUE(inside) << whatInner << " (" << describe(ri) << ") leaves " << whatOuter << " (" << describe(ro) << ")";
}

// Tests run from the node's state to its box, and the first that fails gives the reason. expect(),
// expectDrawn() and expectNotDrawn() all rest on this one rule.
std::string ScreenCheck::whyNotDrawn(const engine::Node* node, float slack)
{
    if (!node) return "not on the screen";
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    // Opacity as the renderer applies it: a parent's multiplies in only when that parent cascades.
    float opacity = node->getOpacity() / 255.0f;
    bool onScene = false;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return "hidden (itself or an ancestor is not visible)";
        // The node's own opacity is already in the product. Under a cascading parent at 128 a
        // fully opaque node ends near 0.5; under a parent at 0 that doesn't cascade it stays at 1.
        if (n != node && n->isCascadeOpacityEnabled()) opacity *= n->getOpacity() / 255.0f;
        if (n == scene) onScene = true;
    }
    // Also the result when no scene is running, since the walk never meets a null scene.
    if (!onScene) return "not under the running scene";
    if (opacity <= 0.0f) return "transparent (effective opacity 0)";
    engine::Rect r = windowRect(node);
    if (r.size.width <= 0.0f || r.size.height <= 0.0f) return "empty box (" + describe(r) + ")";
    // The whole box must fit in the window widened by slack; a box that is only partly inside is
    // reported too.
    if (r.getMinX() < -slack || r.getMinY() < -slack || r.getMaxX() > kWidth + slack || r.getMaxY() > kHeight + slack)
        return "outside the window (" + describe(r) + ")";
    return std::string();
}

void ScreenCheck::expectDrawn(const std::string& what, const engine::Node* node, float slack) const
{
    std::string why = whyNotDrawn(node, slack);
    EXPECT_TRUE(why.empty()) << what << " is not drawn: " << why;
}

void ScreenCheck::expectNotDrawn(const std::string& what, const engine::Node* node) const
{
    if (!node) return;
    // A node partly off the window still shows; only the visibility, scene and opacity tests count here.
    std::string why = whyNotDrawn(node, 1e9f);
    // An empty box also gives a reason, so a node of zero size passes as not drawn.
    EXPECT_FALSE(why.empty()) << what << " is drawn (" << describe(windowRect(node)) << ")";
}

std::string ScreenCheck::screenshot(const std::string& name) const
{
    // Without a successful attach() this returns an empty path and records no failure, unlike a
    // failed write below.
    if (!m_view) return std::string();
    // A step of no time draws the present state without moving the director's time on, so the
    // picture shows what the test just checked.
    engine::Director::getInstance()->step(0.0f);
    std::string path = galleryDir() + "/" + name + ".png";
    if (!m_view->saveFrameToPNG(path)) {
        ADD_FAILURE() << "screenshot " << path << " not written";
        return std::string();
    }
    return path;
}

}  // namespace testsupport
