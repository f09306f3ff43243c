/*
 * Keeps the fill as the node's own colour and opacity and passes drawing to one function shared by
 * all colour layers. The init overloads funnel into the one that takes a size.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/base/Director.h"

namespace engine {
namespace {

// A function-local static is built on first use, so installing the function works whatever the
// order of static initialisation.
LayerColor::DrawFunction& drawFunction()
{
    static LayerColor::DrawFunction fn;
    return fn;
}

}  // namespace

LayerColor* LayerColor::create()
{
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init()
{
    return init(Color4B(0, 0, 0, 0));
}

bool LayerColor::init(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    setColor(Color3B(color));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window's size.
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getFillColor() const
{
    return Color4B(getDisplayedColor(), getDisplayedOpacity());
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform)
{
    // Calling an empty std::function would throw, hence the test.
    if (drawFunction()) drawFunction()(renderer, *this, transform);
}

void LayerColor::setDrawFunction(DrawFunction fn)
{
    drawFunction() = std::move(fn);
}

}  // namespace engine
