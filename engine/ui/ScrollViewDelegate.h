// What a scroll view tells its owner: the content moved (by a finger, deceleration, a bounce
// or an animated offset).
#pragma once

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

}  // namespace engine
