// Box contents merged from the box's extra record.
#include "data/QuorGameObjArticleBoxItem.h"

#include "obj_articles.pb.h"

// Merges a box's serialized contents into its entries by articleid, parsing into a local message
// so that bad bytes can't leave a half-updated list.
void mergeArticleBoxItems(QuorGameObjArticleBoxItems& items, const std::string& data)
{
    qv::obj_articles_box box;
    if (!box.ParseFromString(data)) return;
    for (const qv::obj_articles_boxitem& entry : box.items()) {
        QuorGameObjArticleBoxItem* item = nullptr;
        for (auto& existing : items) {
            if (existing->articleid == entry.articleid()) {
                item = existing.get();
                break;
            }
        }
        if (!item) {
            // Added at once, so a repeated article finds it: rates 10 and then 20 for one
            // articleid leave a single entry with 20.
            items.push_back(std::make_unique<QuorGameObjArticleBoxItem>());
            item = items.back().get();
        }
        item->articleid = entry.articleid();
        item->mincount = entry.mincount();
        item->maxcount = entry.maxcount();
        item->rate = entry.rate();
    }
}
