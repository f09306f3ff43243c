#pragma once
#include "Ref.h"
#include "engine/Ref.h"
#include <vector>
