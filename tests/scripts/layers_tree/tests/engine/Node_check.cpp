#include "scene/Lobby.h"
