/*
 * Creates the node through the engine's autorelease helper; callers retain or parent it.
 */
#include "Widget/TiledFourCell.h"

TiledFourCell* TiledFourCell::create()
{
    return engine::createAutoreleased<TiledFourCell>();
}
