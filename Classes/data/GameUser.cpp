// The player record.
#include "data/GameUser.h"

GameUser::GameUser() = default;

GameUser::~GameUser() = default;

void GameUser::loadUserDefault() {}
