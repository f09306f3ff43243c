// One day of the seven-day award calendar.
#pragma once

#include "data/QuorGameObjItemList.h"

struct QuorGameObjSevenItem {
    int dayindex = 0;  // the key
    // 0 = the day's award can be taken; other values = it cannot.
    int status = 1;
    QuorGameObjItemList items;
};
