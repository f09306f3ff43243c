// A source/destination pair of GL blend factors.
#pragma once

#include "engine/render/GLHeaders.h"

namespace engine {

struct BlendFunc {
    GLenum src;
    GLenum dst;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;                  // (GL_ONE, GL_ZERO): blending off
    static const BlendFunc ALPHA_PREMULTIPLIED;      // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
    static const BlendFunc ADDITIVE;                 // (GL_SRC_ALPHA, GL_ONE)
};

inline constexpr BlendFunc BlendFunc::DISABLE = {GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE = {GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
