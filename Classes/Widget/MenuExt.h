// The toolkit's menus and menu items in one include: the list menu, its clip-aware variants,
// the menus inside scroll views, the selection-effect menu and the three items.
#pragma once

#include "Widget/MenuClip.h"
#include "Widget/MenuInScrollView.h"
#include "Widget/MenuInScrollViewExt.h"
#include "Widget/MenuItemForHeadItem.h"
#include "Widget/MenuItemImageWithSelectEff.h"
#include "Widget/MenuItemSimple.h"
#include "Widget/MenuSelectEffect.h"
#include "Widget/MenuSimple.h"
#include "Widget/MenuSimpleWithClip.h"
