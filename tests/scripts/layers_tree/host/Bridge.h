#pragma once
#include "engine/Log.h"
#include <net/if.h>
