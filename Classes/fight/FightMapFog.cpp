// The fog and bush side of the battle map: the fog texture over the window, the day/night changes and
// the bushes' translucency.
#include "fight/FightMap.h"

#include "engine/base/Director.h"
#include "engine/render/RenderTexture.h"

#include "data/GameFightManager.h"

void FightMap::createFog()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    fogTexture = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                               engine::Texture2D::PixelFormat::RGBA4444, true);
    if (!fogTexture) return;
    fogTexture->retain();
    fogTexture->setPosition(win.width / 2, win.height / 2);
    addChild(fogTexture);
}

void FightMap::showFog()
{
    if (fogTexture) fogTexture->clear(0, 0, 0, 0);
}

void FightMap::changeFog()
{
    isNight = GameFightManager::getInstance()->fog;
}

void FightMap::switchClipNode()
{
    isNight = !isNight;
}

void FightMap::updateFog(float) {}

void FightMap::updateBushes() {}
