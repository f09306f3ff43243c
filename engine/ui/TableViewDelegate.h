// What a table view tells its owner: a cell was tapped (touched and released without a drag),
// and everything a scroll view tells.
#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

}  // namespace engine
