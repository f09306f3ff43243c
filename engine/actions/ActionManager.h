// Steps every running action once per frame (scheduled by the director before all other updates).
// Actions are retained while they run. Adding or removing actions, or whole targets, from inside an
// action's step is safe: removed actions are not stepped again and are released after the frame's walk.
// Targets are not retained: a node removes its actions when it is cleaned up or destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; a paused target's actions do not advance until it is resumed. An
    // action that is already running is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first action of the target with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; null once removed
        bool paused = false;
        bool dead = false;
    };

    Element* find(const Node* target) const;
    void removeAt(Element* element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    std::vector<Action*> m_released;  // removed while stepping; released after the walk
    int m_updating = 0;
    bool m_needsCompact = false;
};

}  // namespace engine
