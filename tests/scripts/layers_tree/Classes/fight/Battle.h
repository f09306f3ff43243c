#pragma once
#include "Classes/proto/Mgr.h"
#include "core/Settings.h"
#include "dialog/Box.h"
