// The season-end sequence: the old grade with its stars, then the new grade, then the season's
// rewards with the rewards list. Each step lasts 5 seconds; a tap anywhere moves on at once.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine
class QuorGameObjGrading;

class DialogSeasonAwards : public ModalLayer {
public:
    static constexpr float STEP_SECONDS = 5;
    static constexpr int STEP_ACTION_TAG = 7001;

    static DialogSeasonAwards* create();
    bool init() override { return initItem(); }
    bool initItem();

    // The two grade screens.
    void showOld();
    void showNew();
    // One step on: the new grade, then the rewards list and the close; later calls do nothing.
    void onNext();

    // The stars of the whole new season's ladder: every grade below `newGrade`, plus `newStar`.
    static int seasonStarTotal(int newGrade, int newStar);

    int getStep() const { return m_step; }
    engine::Node* getTopArea() const { return m_top; }
    engine::Node* getBandArea() const { return m_bandArea; }
    engine::Node* getBottomArea() const { return m_bottom; }

    // Names of what the band area holds.
    static constexpr const char* STAR_SLOT = "slot";
    static constexpr const char* STAR = "star";
    static constexpr const char* STAR_COUNT = "count";
    static constexpr const char* BADGE = "badge";
    static constexpr const char* PLATE = "plate";

protected:
    void onModalTouchEnded(engine::Touch*) override { onNext(); }

private:
    void showGrade(int step, int grade, int stars);
    void drawStars(const QuorGameObjGrading& grade, int stars);

    int m_step = 0;
    engine::Node* m_top = nullptr;
    engine::Node* m_bandArea = nullptr;
    engine::Node* m_bottom = nullptr;
};
