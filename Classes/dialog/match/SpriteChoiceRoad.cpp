// The sprite-choice screens are opened from here once they are part of the build.
#include "dialog/match/SpriteChoiceRoad.h"

#include "engine/Log.h"

void SpriteChoiceRoad::openForRoom(bool team)
{
    engine::log("match: the %s sprite choice is not part of this build", team ? "team" : "single");
}

void SpriteChoiceRoad::openForTutorial()
{
    engine::log("match: the tutorial sprite choice is not part of this build");
}
