// One content entry of a fixed or random box, and the merge of a box's extra record into its entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QuorGameObjArticleBoxItem {
public:
    int articleid = 0;
    int mincount = 0;
    int maxcount = 0;
    int rate = 0;
};

using QuorGameObjArticleBoxItems = std::vector<std::unique_ptr<QuorGameObjArticleBoxItem>>;

// Parses `data` as obj_articles_box (every entry field required); on failure nothing changes. Each
// entry updates the box entry of its articleid, or is appended; entries no longer listed stay.
void mergeArticleBoxItems(QuorGameObjArticleBoxItems& items, const std::string& data);
