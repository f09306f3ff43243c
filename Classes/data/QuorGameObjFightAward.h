// One award of a battle's result: an article and its count.
#pragma once

class QuorGameObjFightAward {
public:
    int articlesid = 0;
    int count = 0;
};
