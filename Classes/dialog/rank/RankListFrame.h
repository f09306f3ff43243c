// The list frame of the rankings and of a sprite's rankings, on their 1160 x 640 panel: the frame
// "comm_img_15.png" (panel less 45 x 55, centred), the header strip "comm_img_49.png" 20 below its top,
// the footer "comm_img_43.png" (88 high) with the player's own row, and between them the table of six
// rows per view, filled from the top.
#pragma once

namespace engine {
class Node;
class TableView;
class TableViewDataSource;
}  // namespace engine

struct RankListFrame {
    engine::Node* frame = nullptr;   // the list frame, a child of the panel
    engine::Node* header = nullptr;  // the header row's content node (its labels go here)
    engine::Node* own = nullptr;     // the own row's content node in the footer
    engine::TableView* table = nullptr;

    // Builds the frame on `panel`; `source` fills the table.
    static RankListFrame build(engine::Node* panel, engine::TableViewDataSource* source);
};
