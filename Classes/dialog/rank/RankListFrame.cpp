// The ranking list frame.
#include "dialog/rank/RankListFrame.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/ui/TableView.h"

// Places the header strip and the footer first and gives the table the height left between them.
// The nodes belong to the tree under the panel; the returned struct holds plain pointers, which
// stay valid only as long as that tree does. The caller puts its own labels and row into `header`
// and `own`, while the table asks `source` for its cells, so `source` has to live as long as the
// table.
RankListFrame RankListFrame::build(engine::Node* panel, engine::TableViewDataSource* source)
{
    RankListFrame built;
    const engine::Size ps = panel->getContentSize();
    engine::NineSliceSprite* list =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 10, 10));
    const engine::Size ls(ps.width - 45, ps.height - 55);
    list->setContentSize(ls);
    list->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(list);
    built.frame = list;

    engine::NineSliceSprite* strip =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_49.png", engine::Rect(110, 15, 10, 9));
    const engine::Size hs(ls.width - 52, 39);
    strip->setContentSize(hs);
    strip->setPosition(ls.width / 2, ls.height - 20 - hs.height / 2);
    list->addChild(strip);
    // A separate node of the strip's size, so that the labels can be cleared and refilled without
    // touching the strip picture.
    built.header = engine::Node::create();
    built.header->setContentSize(hs);
    strip->addChild(built.header);

    engine::NineSliceSprite* footer =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_43.png", engine::Rect(40, 5, 10, 5));
    const engine::Size fs(ls.width, 88);
    footer->setContentSize(fs);
    footer->setPosition(ls.width / 2, fs.height / 2);
    list->addChild(footer, 1);
    engine::NineSliceSprite* ownBg =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_43.png", engine::Rect(75, 29, 10, 1));
    ownBg->setContentSize(engine::Size(hs.width, 60));
    ownBg->setPosition(fs.width / 2, fs.height / 2);
    footer->addChild(ownBg);
    built.own = engine::Node::create();
    built.own->setContentSize(engine::Size(hs.width, 60));
    ownBg->addChild(built.own);

    // With a panel 640 high the list is 585 high: the table's top is 585 - 20 - 39 - 20 = 506, and
    // its height 506 - 88 = 418.
    const float tableTop = ls.height - 20 - hs.height - 20;
    const engine::Size ts(hs.width, tableTop - fs.height);
    built.table = engine::TableView::create(source, ts);
    built.table->setDirection(engine::ScrollView::Direction::Vertical);
    built.table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    built.table->setPosition((ls.width - ts.width) / 2, fs.height);
    list->addChild(built.table);
    return built;
}
