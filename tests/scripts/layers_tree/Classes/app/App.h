#pragma once
#include "net/GameSocket.h"
#include "scene/Lobby.h"
