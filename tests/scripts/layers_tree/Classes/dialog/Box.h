#pragma once
#include "fight/Battle.h"
#include "scene/Lobby.h"
