// The world chat: a side panel that slides in from the left with the public channel's lines (players'
// and system lines, team invitations) and an input line to post. A tap on a player's head offers
// friendship, or the invitation pop-up to a team captain inside the team room; a tap on an invitation
// applies to join its room. The lobby keeps it under TAG_DIALOG_WORLD_MSG, the team room its own.
//
// Each line's item is built once and copies what its taps need, since the chat service drops old
// lines while the panel still shows them. The panel keeps as many lines as the service does; a new
// line adds one cell to the table (and the oldest goes) without rebuilding the others.
#pragma once

#include "data/PlayerChatManager.h"
#include "dialog/SidePanel.h"
#include "engine/ui/TableViewDataSource.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EditBox;
class Label;
class Node;
class Sprite;
class TableView;
}  // namespace engine
class QuorGameObjWorldMsg;
class WidgetRichText;

class DialogWorldMsg : public SidePanel, public engine::TableViewDataSource {
public:
    static constexpr int MAX_LINE_LENGTH = 100;
    static constexpr float HEAD_WIDTH = 70;
    // The most lines shown: what the chat service keeps of its pushes.
    static constexpr size_t MAX_LINES = PlayerChatManager::kMaxWorldLines + 1;

    // What an item keeps of its line.
    struct Line {
        int fromuid = 0;
        std::string nick;
        int isInvite = 0;
        int roomid = 0;
    };

    static DialogWorldMsg* create();
    bool init() override { return initItem(); }
    bool initItem();
    ~DialogWorldMsg() override;

    // The lobby's (and the tasks dialog's) way in: the open panel, or a new one placed off the left
    // edge and added to the dialog layer; either slides in. Null without a lobby.
    static DialogWorldMsg* open();

    // Posts the typed line (a toast for an empty or blank one) and empties the box.
    void onClickSend(engine::Node* sender);
    // A tap on the head of the item's line.
    void onClickIcon(const Line& line, engine::Node* headItem);
    // A tap on an invitation line.
    void onClickJoinTeam(const Line& line);
    // A new line of the channel; false while the panel slides out.
    bool onRspWorldChat(void* line);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    bool isCaptainMode() const { return m_captainMode; }
    float getTotalHeight() const { return m_total; }
    engine::Node* getBackground() const { return m_background; }
    engine::Node* getTitle() const { return m_title; }
    engine::Node* getLineArea() const { return m_lineArea; }
    engine::TableView* getTable() const { return m_table; }
    engine::Node* getInputFrame() const { return m_inputFrame; }
    engine::EditBox* getEditBox() const { return m_edit; }
    engine::Node* getSendButton() const { return m_send; }
    const std::deque<engine::Node*>& getItems() const { return m_items; }
    // An item's parts, for taps and checks (null when it has none).
    static engine::Node* headOf(engine::Node* item);
    static engine::Node* bubbleOf(engine::Node* item);
    static engine::Node* headButtonOf(engine::Node* item);
    static engine::Node* joinButtonOf(engine::Node* item);
    static const Line* lineOf(engine::Node* item);

private:
    // An item's drawn parts before they are placed.
    struct ItemParts {
        engine::Label* name = nullptr;
        engine::Label* grade = nullptr;
        engine::Sprite* head = nullptr;
        WidgetRichText* text = nullptr;
        engine::Size headSize, textSize;
        float height = 0;
    };

    void initFrame(const engine::Size& size, engine::Sprite* title);
    void initLines(const engine::Size& size);
    bool initInput(const engine::Size& size);
    engine::Node* createWorldMsgItem(const engine::Size& size, const QuorGameObjWorldMsg& line);
    static ItemParts makeParts(float width, const QuorGameObjWorldMsg& line);
    // Places head, labels and bubble for the own line (right) or another's (left); returns the bubble.
    static engine::Node* placeParts(engine::Node* item, const ItemParts& parts, bool mine, float width);
    void addTapAreas(engine::Node* item, const ItemParts& parts, engine::Node* bubble, const Line* line);
    // Forgets the oldest line and its item; returns the item's height.
    float dropOldest();

    bool m_captainMode = false;
    float m_total = 0;
    engine::Node* m_background = nullptr;
    engine::Node* m_title = nullptr;
    engine::Node* m_lineArea = nullptr;
    engine::TableView* m_table = nullptr;
    engine::Node* m_inputFrame = nullptr;
    engine::EditBox* m_edit = nullptr;
    engine::Node* m_send = nullptr;
    std::deque<engine::Node*> m_items;          // retained, oldest first
    std::deque<std::unique_ptr<Line>> m_lines;  // the items' user data, in the same order
};
