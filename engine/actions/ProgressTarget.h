// What progress actions drive: a node with a percentage (a progress timer). The renderer's progress
// timer implements it.
#pragma once

namespace engine {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
