// A node that carries four corner values (left top, left bottom, right top, right bottom).
#pragma once

#include "engine/nodes/Node.h"

class TiledFourCell : public engine::Node {
public:
    // An autoreleased node with all four values 0.
    static TiledFourCell* create();

    void setiLeftTop(int value) { m_leftTop = value; }
    void setiLeftBottom(int value) { m_leftBottom = value; }
    void setiRightTop(int value) { m_rightTop = value; }
    void setiRightBottom(int value) { m_rightBottom = value; }
    int getiLeftTop() const { return m_leftTop; }
    int getiLeftBottom() const { return m_leftBottom; }
    int getiRightTop() const { return m_rightTop; }
    int getiRightBottom() const { return m_rightBottom; }
    // The sum of the four values.
    int getiTotalNum() const { return m_leftTop + m_leftBottom + m_rightTop + m_rightBottom; }

private:
    int m_leftTop = 0;
    int m_leftBottom = 0;
    int m_rightTop = 0;
    int m_rightBottom = 0;
};
