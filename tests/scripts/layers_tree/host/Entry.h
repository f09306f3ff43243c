#pragma once
#include "Classes/net/GameSocket.h"
