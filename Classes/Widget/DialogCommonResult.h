// What a message box hands to its delegate when a button is pressed.
#pragma once

struct DialogCommonResult {
    int button = 0;  // 1 OK, 2 cancel
    int userValue1 = 0;
    int userValue2 = 0;
    int userValue3 = 0;
    int userValue4 = -1;
};
