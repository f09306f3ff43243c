// One offscreen GL view per program.
#include "support/OffscreenView.h"

namespace testsupport {

engine::GLViewOffscreen* sharedOffscreenView(const char* name, int width, int height)
{
    // Held by a reference of its own, whatever directors do with it.
    static engine::GLViewOffscreen* view = [&] {
        engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
        engine::GLViewOffscreen* created = engine::GLViewOffscreen::create(name, width, height);
        if (created) created->retain();
        return created;
    }();
    return view;
}

}  // namespace testsupport
