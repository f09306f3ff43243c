// One tutorial kind's progress.
#pragma once

struct QuorGameObjGuideItem {
    int index = 0;
    int type = 0;  // a GUIDE_TYPE: the key
    // 0 not finished, 1 finished.
    int status = 0;
};
