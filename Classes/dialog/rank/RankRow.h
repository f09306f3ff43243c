// The rows and the header of the rankings and of a sprite's rankings: six columns (place, head, name,
// id, grade, and stars or mastery); rows 60 high on "comm_img_52.png" with a medal for the first three
// places and the number from the fourth, the head in its frame, the name and the id; the last two
// columns are each ranking's own.
#pragma once

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace RankRow {

constexpr float HEIGHT = 60;
constexpr int COLUMNS = 6;
// The columns' centres.
constexpr float COLUMN_X[COLUMNS] = {50, 150, 295, 450, 670, 930};
// The most stars a row draws, what its stars have room for: a grade ranking's one line 28 points
// apart around the last column, a star ranking's two lines of five. A higher count shows the cap.
constexpr int GRADE_ROW_STARS = 9;
constexpr int STAR_ROW_STARS = 10;
// The name of a row's star sprites.
constexpr const char* STAR_NAME = "star";
// How many of `count` stars a row with room for `cap` draws.
inline int shownStars(int count, int cap)
{
    return count < 0 ? 0 : (count > cap ? cap : count);
}

// Replaces the header's labels by the six titles (table 0; 0 for the literal "ID").
void fillHeader(engine::Node* header, const int (&titles)[COLUMNS]);
// A row of `width`: the "no entry" text alone when `present` is false; otherwise the background, the
// place, the head (`headFrame`, or "head1001.png" when that frame is not loaded), the name and the id.
engine::Node* create(float width, bool present, int rank, const std::string& headFrame, const std::string& name,
                     int userId);
// The grade's name in its column ("" when the grade has no record).
void addGrade(engine::Node* row, int grade);
// A row text: 24 points, outlined.
engine::Label* label(const std::string& text);
// The place marker of a zero-based rank.
engine::Node* place(int rank);

}  // namespace RankRow
