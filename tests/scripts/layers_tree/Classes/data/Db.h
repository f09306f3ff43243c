#pragma once
#include "../fight/Battle.h"
