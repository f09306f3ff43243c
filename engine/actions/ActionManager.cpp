/*
 * Groups running actions by target and steps them in update. A live target has one element, found
 * through the map, and its list holds one reference per action. Removal leaves a null slot rather
 * than shifting the list, so the indexes of a walk stay valid, and compact later erases the slots
 * and the emptied elements. While m_updating is above 0, compaction and the release of removed
 * actions wait until the outermost walk ends.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/actions/Action.h"

namespace engine {

ActionManager::~ActionManager()
{
    for (auto& element : m_elements) {
        for (Action* action : element->actions) {
            if (action) action->release();
        }
    }
    for (Action* action : m_released) action->release();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager::addAction: null action or target");
        return;
    }
    if (action->getTarget()) {
        // One action object drives one node at a time; running it twice would corrupt both runs.
        log("ActionManager::addAction: the action is already running");
        return;
    }
    Element* element = find(target);
    // The paused argument counts only for a target that gets a new element; an existing element
    // keeps its own state.
    if (!element) {
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
        element->paused = paused;
        m_byTarget[target] = element;
    }
    // Retained and listed before the start, so code reached from startWithTarget already finds the
    // action here.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* element, size_t index)
{
    Action* action = element->actions[index];
    // The slot is cleared before stop, so a removal of the same action made from inside stop no
    // longer finds it.
    element->actions[index] = nullptr;
    m_needsCompact = true;
    if (action->getTarget()) action->stop();
    // Never released while the walk might still be inside it.
    if (m_updating) {
        m_released.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto& list = element->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) removeAt(element, static_cast<size_t>(it - list.begin()));
    if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeAt(element, i);
            break;
        }
    }
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) removeAt(element, i);
    }
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = find(target);
    if (!element) return;
    // Unmapped and marked dead before any action stops: an action added to this target meanwhile
    // gets a fresh element instead of joining the one being emptied.
    m_byTarget.erase(target);
    element->dead = true;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]) removeAt(element, i);
    }
    m_needsCompact = true;
    if (!m_updating) compact();
}

void ActionManager::removeAllActions()
{
    // Targets are collected first because each removal can compact m_elements, which would upset a
    // loop over it.
    std::vector<Node*> targets;
    for (auto& element : m_elements) {
        if (!element->dead) targets.push_back(element->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target)
{
    // Without an element there is nothing to mark, and the pause is not remembered for actions
    // added later.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::compact()
{
    if (!m_needsCompact) return;
    m_needsCompact = false;
    for (auto& element : m_elements) {
        auto& list = element->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        // Dead elements are already unmapped, and their target may own a newer element by now, so
        // the map entry must be left alone for them.
        if (list.empty() && !element->dead) {
            m_byTarget.erase(element->target);
            element->dead = true;
        }
    }
    m_elements.erase(
        std::remove_if(m_elements.begin(), m_elements.end(), [](const std::unique_ptr<Element>& e) { return e->dead; }),
        m_elements.end());
}

void ActionManager::update(float dt)
{
    ++m_updating;
    // Indexes, not iterators: steps may append elements and actions.
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element* element = m_elements[e].get();
        if (element->paused || element->dead) continue;
        // The size is read again on each pass: an action appended to this element is stepped in
        // the same walk, one appended to an earlier element waits for the next update.
        for (size_t i = 0; i < element->actions.size(); ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            // An extra reference, so that the action outlives its own step and can still be asked
            // whether it is done.
            action->retain();
            action->step(dt);
            // The step may have removed the action, its target's actions or the element itself.
            if (element->actions.size() > i && element->actions[i] == action && action->isDone()) {
                removeAt(element, i);
            }
            action->release();
            if (element->dead) break;
        }
    }
    --m_updating;
    if (m_updating == 0) {
        // Swapped out first, so that destructors run by these releases cannot alter the list being
        // walked.
        std::vector<Action*> released;
        released.swap(m_released);
        for (Action* action : released) action->release();
        compact();
    }
}

}  // namespace engine
