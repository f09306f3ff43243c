// The lobby world of the dialog tests with the text table written as "text <id>" and the shop's
// managers seeded.
#pragma once

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/shop/ShopSeed.h"

#include "Widget/DialogWaiting.h"

#include <fstream>
#include <string>
#include <vector>

// Base for the shop dialog tests. Only the articles are seeded for each test; sprites, the shop
// list, offers and the top-up state are left to the test, which calls the shopseed functions it
// needs.
class ShopTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writeNumberedTexts();
        shopseed::articles();
    }

    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }
    // The overlay object is reachable whether or not it is shown, so having a parent is what
    // counts as shown.
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
    template <class T> T* topDialog() const
    {
        const auto& children = dialogLayer()->getChildren();
        // Looks at the last child only: null means an empty layer or a different type on top.
        return children.empty() ? nullptr : dynamic_cast<T*>(children.back());
    }
    // The strings of every label under `node`.
    static std::vector<std::string> texts(const engine::Node* node)
    {
        // Collected depth first, a node's own string before those of its children.
        std::vector<std::string> out;
        if (auto* label = dynamic_cast<const engine::Label*>(node)) out.push_back(label->getString());
        for (const engine::Node* child : node->getChildren())
            for (const std::string& text : texts(child)) out.push_back(text);
        return out;
    }
    static bool hasText(const engine::Node* node, const std::string& text)
    {
        // The whole string must match; a label that merely contains `text` does not count.
        for (const std::string& t : texts(node))
            if (t == text) return true;
        return false;
    }
};
