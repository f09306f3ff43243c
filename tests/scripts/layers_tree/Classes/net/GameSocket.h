#pragma once
#include "scene/Lobby.h"
