// One score bonus of a fighter, keyed by its span.
#pragma once

class QuorGameObjScoreSpan {
public:
    int span = 0;
    int value = 0;
};
