#pragma once
#include "dialog/Box.h"
