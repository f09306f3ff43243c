// What writing an emitter's quads needs for one frame, taken once before the particle loop: where
// its quads are (own array, shared atlas or batch atlas), how a particle's centre is placed and
// mirrored, and the colour factors. The per-particle writes are inline and branch only on these
// fields, which are the same for every particle of the frame.
#pragma once

#include "engine/render/VertexTypes.h"
#include "particle/Particle.h"
#include "particle/ParticleMath.h"

#include <cmath>
#include <utility>

struct ParticleQuadFrame {
    static constexpr float kDegToRad = 0.017453292f;

    engine::V3F_C4B_T2F_Quad* base = nullptr;  // quad 0 of the emitter
    int limit = 0;                             // quads from `base` that may be written
    bool collapse = false;                     // a hidden copy of a batch (mirror only): kept collapsed
    float offsetX = 0.0f, offsetY = 0.0f;      // added to the centre (atlas and batch modes)
    bool mirror = false;                       // a batch copy: placed about its own position
    float atX = 0.0f, atY = 0.0f;
    bool flipX = false, flipY = false;
    float opacity = 255.0f;
    bool opacityModifyRGB = false;
    float halfWide = 0.0f, halfHigh = 0.0f;  // half the image rectangle, before the particle's scale

    engine::V3F_C4B_T2F_Quad* quad(int index) const { return index >= 0 && index < limit ? base + index : nullptr; }

    static void collapseQuad(engine::V3F_C4B_T2F_Quad& q)
    {
        q.tl.x = q.tl.y = q.bl.x = q.bl.y = q.tr.x = q.tr.y = q.br.x = q.br.y = 0.0f;
    }

    void writeColor(engine::V3F_C4B_T2F_Quad& q, const Particle& p) const
    {
        using particlemath::toByte;
        const float o = opacity;
        const float r = p.color[0], g = p.color[1], b = p.color[2], a = p.color[3];
        engine::Color4B c;
        if (opacityModifyRGB)
            c = engine::Color4B(toByte(r * a * o), toByte(g * a * o), toByte(b * a * o), toByte(a * o));
        else
            c = engine::Color4B(toByte(r * o), toByte(g * o), toByte(b * o), toByte(a * o));
        q.tl.color = q.bl.color = q.tr.color = q.br.color = c;
    }

    // The colour and corners of particle `p` centred at (cx, cy) in the emitter's own space.
    void write(engine::V3F_C4B_T2F_Quad& q, const Particle& p, float cx, float cy) const
    {
        if (mirror) {
            writeAs<true>(q, p, cx, cy);
        } else {
            writeAs<false>(q, p, cx, cy);
        }
    }

    // As write, for a frame whose `mirror` is `Mirror`: a loop over many particles picks the form once
    // and leaves the batch copy's placing out of the plain emitter's path. Always inlined into that
    // loop (a call per particle costs as much as the writes); the rotated corners are out of line.
    template <bool Mirror>
    __attribute__((always_inline)) inline void writeAs(engine::V3F_C4B_T2F_Quad& q, const Particle& p, float cx,
                                                       float cy) const
    {
        if (Mirror && collapse) {
            collapseQuad(q);
            return;
        }
        writeColor(q, p);
        cx += offsetX;
        cy += offsetY;
        if (Mirror) {
            cx = flipX ? atX - cx : atX + cx;
            cy = flipY ? atY - cy : atY + cy;
        }
        const float hw = halfWide * p.currentScale;
        const float hh = halfHigh * p.currentScale;
        if (p.currentRotation == 0.0f) {
            q.tl.x = cx - hw, q.tl.y = cy + hh;
            q.bl.x = cx - hw, q.bl.y = cy - hh;
            q.tr.x = cx + hw, q.tr.y = cy + hh;
            q.br.x = cx + hw, q.br.y = cy - hh;
        } else {
            float angle = p.currentRotation * kDegToRad;
            if (Mirror && (flipX || flipY)) angle = -angle;
            rotatedCorners(q, cx, cy, hw, hh, angle);
        }
        if (Mirror && flipX) {
            std::swap(q.bl.x, q.br.x), std::swap(q.bl.y, q.br.y);
            std::swap(q.tl.x, q.tr.x), std::swap(q.tl.y, q.tr.y);
        }
        if (Mirror && flipY) {
            std::swap(q.tl.x, q.bl.x), std::swap(q.tl.y, q.bl.y);
            std::swap(q.tr.x, q.br.x), std::swap(q.tr.y, q.br.y);
        }
    }

    // The corners of a quad of half size (hw, hh) turned by `angle` radians about (cx, cy).
    __attribute__((noinline)) static void rotatedCorners(engine::V3F_C4B_T2F_Quad& q, float cx, float cy, float hw,
                                                         float hh, float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        auto corner = [&](engine::V3F_C4B_T2F& v, float dx, float dy) {
            v.x = cx + dx * c - dy * s;
            v.y = cy + dx * s + dy * c;
        };
        corner(q.bl, -hw, -hh);
        corner(q.br, hw, -hh);
        corner(q.tr, hw, hh);
        corner(q.tl, -hw, hh);
    }
};
