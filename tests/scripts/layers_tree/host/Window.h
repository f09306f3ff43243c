#pragma once
#include "desktop/Main.h"
