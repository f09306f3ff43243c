// A layer filled with one colour (its colour and opacity), of the window's size or a given size.
// The drawing itself is supplied by the renderer through setDrawFunction.
#pragma once

#include <functional>

#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Objects are made with create(), which runs init(); the constructor alone leaves them uninitialised.
    LayerColor() = default;
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    // The fill: the displayed colour with the displayed opacity as alpha.
    Color4B getFillColor() const;

    // Draws the layer's rectangle (0, 0, content size) under `transform` in the fill colour.
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    // Installed once by the renderer; without one, colour layers draw nothing.
    using DrawFunction = std::function<void(Renderer*, const LayerColor&, const AffineTransform&)>;
    static void setDrawFunction(DrawFunction fn);
};

}  // namespace engine
