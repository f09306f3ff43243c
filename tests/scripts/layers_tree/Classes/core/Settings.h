#pragma once
#include "engine/Log.h"
#include "host/Bridge.h"
#include "net/GameSocket.h"
#include "proto/Mgr.h"
// #include "fight/Battle.h"
