#pragma once
#include "msg_heart.pb.h"
#include "net/GameSocket.h"
