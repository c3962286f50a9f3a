// The tables from command id and message number to handler: within each
// table no two rows hold one id and every id is one of the program's
// (document/commands/CommandIds.def, platform/messaging/WindowMessages.def);
// along the way a command takes (the main window, the main frame, the canvas
// frame, the canvas view, the canvas document, the application and its
// window kinds) every id has one handler.

#include "app/OrviaApp.h"
#include "app/WindowCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "ui/ChildFrame.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

// The ids a table's rows hold, each id as often as rows hold it.
template <typename Row>
std::multiset<uint32_t> IdsOf(std::span<const Row> rows)
{
    std::multiset<uint32_t> ids;
    for (const Row& row : rows) {
        EXPECT_LE(row.first, row.last);
        EXPECT_NE(cmd::FindCommand(row.first), nullptr) << row.first << " is not in the command table";
        EXPECT_NE(cmd::FindCommand(row.last), nullptr) << row.last << " is not in the command table";
        for (uint32_t id = row.first; id <= row.last; ++id)
            ids.insert(id);
    }
    return ids;
}

struct HandlerTable
{
    const char* owner;
    std::multiset<uint32_t> ids;
};

std::vector<HandlerTable> CommandTables()
{
    return {
        {"main window", IdsOf(CMainFrameWnd::CommandRows())}, {"main frame", IdsOf(CMainFrame::CommandRows())},
        {"canvas view", IdsOf(CMfcglView::CommandRows())},    {"canvas document", IdsOf(CTimelineDoc::CommandRows())},
        {"application", IdsOf(COrviaApp::CommandRows())},     {"window kinds", IdsOf(CWindowCommands::CommandRows())},
    };
}

TEST(CommandTables, NoTwoRowsOfATableHoldOneId)
{
    for (const HandlerTable& table : CommandTables()) {
        SCOPED_TRACE(table.owner);
        EXPECT_FALSE(table.ids.empty());
        for (uint32_t id : table.ids)
            EXPECT_EQ(table.ids.count(id), 1u) << cmd::FindCommand(id)->name;
    }
    const std::multiset<uint32_t> updates = IdsOf(CTimelineDoc::UpdateRows());
    for (uint32_t id : updates)
        EXPECT_EQ(updates.count(id), 1u) << "update of " << cmd::FindCommand(id)->name;
    std::set<uint32_t> remote;
    for (const CMainFrame::RemoteCommandRow& row : CMainFrame::RemoteCommandRows()) {
        EXPECT_NE(cmd::FindCommand(row.id), nullptr) << row.id;
        EXPECT_NE(row.run, nullptr);
        EXPECT_TRUE(remote.insert(row.id).second) << "remote " << cmd::FindCommand(row.id)->name << " twice";
    }
}

// A command reaches one handler whichever way it takes: no id is in the
// tables of two owners (the canvas frame's transport steps and bars too),
// but for the ids that serve two windows: the canvas view takes "Transfer to
// the other channel" and "Go to end" before its document, which serves them
// for the routes that skip the view.
TEST(CommandTables, EveryIdHasOneHandlerAlongTheWay)
{
    const std::map<uint32_t, std::vector<std::string>> shared = {
        {cmd::ID_TRANSFER_TO_NEXT_OUTPUT, {"canvas view", "canvas document"}},
        // Only the view acts on it (it goes to its output's end, hands the
        // command to its frame's bar and records it); the document's row
        // only routes it to the view for the ways that skip the view.
        {cmd::ID_GO_TO_END, {"canvas view", "canvas document"}},
    };
    std::map<uint32_t, std::vector<std::string>> owners;
    for (const HandlerTable& table : CommandTables()) {
        for (uint32_t id : table.ids)
            owners[id].push_back(table.owner);
    }
    for (const cmd::CommandInfo& command : cmd::CommandTable()) {
        if (CChildFrame::HandlesCommand(command.id))
            owners[command.id].push_back("canvas frame");
    }
    for (const auto& [id, names] : owners) {
        if (const auto it = shared.find(id); it != shared.end()) {
            EXPECT_EQ(names, it->second) << cmd::FindCommand(id)->name;
            continue;
        }
        std::string list;
        for (const std::string& name : names)
            list += name + " ";
        EXPECT_EQ(names.size(), 1u) << cmd::FindCommand(id)->name << ": " << list;
    }
    EXPECT_EQ(owners[cmd::ID_TRANSFER_SCENE_TO_OUTPUT], std::vector<std::string>{"canvas view"});
    EXPECT_EQ(owners[cmd::ID_SWAP_OUTPUT], std::vector<std::string>{"canvas document"});
    EXPECT_EQ(owners[cmd::ID_ERASE], std::vector<std::string>{"canvas document"});
    EXPECT_EQ(owners[cmd::ID_NEXT_FRAME], std::vector<std::string>{"canvas frame"});
}

TEST(CommandTables, TheMainFrameServesEachMessageOnce)
{
    std::set<uint32_t> served;
    for (const CMainFrame::MessageMap::Row& row : CMainFrame::MessageRows()) {
        EXPECT_FALSE(msg::MessageName(row.message).empty()) << row.message << " is not in the message table";
        EXPECT_NE(row.serve, nullptr);
        EXPECT_TRUE(served.insert(row.message).second) << msg::MessageName(row.message) << " twice";
    }
    // The messages the remote interface and the playlists send.
    for (uint32_t message : {msg::UWM_REMOTE_READ, msg::UWM_PLAY, msg::UWM_SELECT_FRAMEBUFFER, msg::UWM_REMOTE_BUSY,
                             msg::UWM_STOP_FRAMEBUFFER, msg::UWM_EXTERNAL_UPDATE, msg::WM_COMMAND})
        EXPECT_EQ(served.count(message), 1u) << msg::MessageName(message);
    std::set<uint32_t> notices;
    for (const CTimelineDoc::NoticeMap::Row& row : CTimelineDoc::NoticeRows())
        EXPECT_TRUE(notices.insert(row.message).second) << msg::MessageName(row.message);
    EXPECT_EQ(notices, (std::set<uint32_t>{msg::UWM_SCENE_CONTINUED, msg::UWM_PLAY_STATE_APPLIED}));
}

} // namespace
} // namespace orvia::test
