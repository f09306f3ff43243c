// An article of the item catalogue (currencies, sprites, skins, props, colours, boxes); the kinds
// with data of their own derive from it.
#pragma once

#include <string>

class QuorGameObjArticle {
public:
    QuorGameObjArticle() = default;
    virtual ~QuorGameObjArticle() = default;
    QuorGameObjArticle(const QuorGameObjArticle&) = delete;
    QuorGameObjArticle& operator=(const QuorGameObjArticle&) = delete;

    // Takes the kind's extra record (the article's extdata bytes); this kind ignores it.
    virtual void setExtendData(const std::string& data);

    int id = 0;
    std::string name;
    std::string desc;
    std::string icon;
    // The extdata bytes last stored, written back with the row when a reply omits them.
    std::string extdata;
};
