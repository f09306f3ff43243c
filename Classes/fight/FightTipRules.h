// Where a battle tip waits and where it shows, and how long a countdown tip lasts.
#pragma once

namespace FightTipRules {

// The four screen positions.
enum Group { GROUP_A = 0, GROUP_B = 1, GROUP_C = 2, GROUP_D = 3, GROUP_COUNT = 4 };

// The queue a tip without a countdown waits in.
int queueOf(int type);
// The position whose layers show a tip of `type`.
int displayOf(int type);

constexpr int DEFAULT_COUNTDOWN = 5;
// The countdown's length in seconds: until `disappeartime` when both it and `showtime` are present and
// above 0 (-1, drop the tip, when that is less than a second away), else 5 seconds.
int countdownSeconds(bool hasShowtime, int showtime, bool hasDisappear, int disappeartime, int serverNow);

}  // namespace FightTipRules
