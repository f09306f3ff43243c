// The aim indicator's figures as plain functions: how far ahead of the local fighter an indicator
// sits, and the direction toward the nearest enemy.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace FightAimMath {

constexpr int INDICATE_NONE = 0;
constexpr int INDICATE_CIRCLE = 1;
constexpr int INDICATE_BOX = 2;
constexpr int INDICATE_LINE = 3;

// Points ahead of the fighter for a circle or box indicator: by the skill's appear type (0 and 4 none,
// 1 the arrow holder's half width `arrowHalf`, 2 that plus long / 2, 3 that plus wide / 2, any other
// type is itself a distance); a box also moves by half the larger of long and distance.
float indicatorOffset(int indicate, int appearType, float arrowHalf, int length, int wide, int distance);
// `offset` points from `origin` along `direction` degrees (counter-clockwise from +x).
engine::Vec2 ahead(const engine::Vec2& origin, float offset, int direction);
// Whole degrees (toward zero) from `me` to the nearest of `enemies` (ties go to the later one);
// `fallback` when there is none.
int nearestDirection(const engine::Vec2& me, const std::vector<engine::Vec2>& enemies, int fallback);

}  // namespace FightAimMath
