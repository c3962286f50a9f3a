// The program's table of command ids: every id once, under one name, with
// the numbers stored key assignments, macros and remote peers quote; and the
// lines the macro recorder writes for the commands it records by name.

#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

TEST(CommandIds, NoTwoRowsShareAnIdOrAName)
{
    std::set<uint32_t> ids;
    std::set<std::string_view> names;
    for (const CommandInfo& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice (" << row.name << ")";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        EXPECT_EQ(row.name.substr(0, 3), "ID_") << row.name;
        EXPECT_EQ(FindCommand(row.id), &row) << row.name;
    }
    EXPECT_EQ(FindCommand(1), nullptr);
}

// Each range's first id comes before its last, and the ids between belong
// to no other row.
TEST(CommandIds, RangesHoldOnlyTheirOwnIds)
{
    struct Range
    {
        uint32_t first;
        uint32_t last;
    };
    const Range ranges[] = {
        {ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST},
        {ID_PLUGIN_MENU_FIRST, ID_PLUGIN_MENU_LAST},
        {ID_PLUGIN_OBJECT_FIRST, ID_PLUGIN_OBJECT_LAST},
        {ID_FONT_KEY_FIRST, ID_FONT_KEY_LAST},
        {ID_SHIFT_FONT_KEY_FIRST, ID_SHIFT_FONT_KEY_LAST},
        {ID_COLOR_KEY_FIRST, ID_COLOR_KEY_LAST},
        {ID_ALTERNATE_BUFFER_FIRST, ID_ALTERNATE_BUFFER_LAST},
    };
    for (const Range& range : ranges) {
        ASSERT_LT(range.first, range.last);
        for (const CommandInfo& row : CommandTable()) {
            if (row.id > range.first && row.id < range.last)
                ADD_FAILURE() << row.name << " lies inside the range from " << range.first;
        }
    }
}

// The numbers the remote interface, the playlists, logs and stored keys use.
TEST(CommandIds, KeepTheNumbersOthersQuote)
{
    const std::map<uint32_t, uint32_t> pinned = {
        {ID_TRANSFER_SCENE_TO_OUTPUT, 1543},
        {ID_RENDER_SCENE_TO_OUTPUT, 1544},
        {ID_SWAP_OUTPUT, 1659},
        {ID_EDIT_DELETE, 32854},
        {ID_FILE_CLOSE, 57602},
        {ID_STOP, 1030},
        {ID_ERASE_ALL_OUTPUTS, 33271},
        {ID_ERASE_ACTIVE_OUTPUT, 41147},
        {ID_EDIT_SCENE_ON_OUTPUT, 40052},
        {ID_PREVIEW_ON_PAIRED_OUTPUT, 41016},
        {ID_READ_NEXT, 33086},
        {ID_READ_PREVIOUS, 33087},
        {ID_DELETE_OBJECTS, 616},
        {ID_ERASE, 32773},
        {ID_FILE_MRU_FIRST, 57616},
    };
    for (const auto& [id, number] : pinned)
        EXPECT_EQ(id, number) << FindCommand(id)->name;
}

class NotedLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The recorded line of every command the program records by its name, as
// the macros made so far hold it.
TEST(CommandIds, TheRecordedLinesOfRecordedCommandsStayAsTheyWere)
{
    NotedLines recorder;
    ScopedService<IMacroRecorder> slot(&recorder);
    const std::map<uint32_t, QString> executed = {
        {ID_EDIT_CUT, QStringLiteral("ActiveCanvas.Selection.Execute(\"Cut\")\r\n")},
        {ID_DELETE_OBJECTS, QStringLiteral("ActiveCanvas.Selection.Execute(\"Delete\")\r\n")},
        {ID_DELETE_BACKGROUND, QStringLiteral("ActiveCanvas.Selection.Execute(\"Delete Background\")\r\n")},
        {ID_NEXT_FRAME, QStringLiteral("ActiveCanvas.Selection.Execute(\"FrameForward\")\r\n")},
        {ID_PREVIOUS_FRAME, QStringLiteral("ActiveCanvas.Selection.Execute(\"FrameReverse\")\r\n")},
        {ID_FAST_FORWARD, QStringLiteral("ActiveCanvas.Selection.Execute(\"FastForward\")\r\n")},
        {ID_FAST_REVERSE, QStringLiteral("ActiveCanvas.Selection.Execute(\"FastReverse\")\r\n")},
    };
    for (const auto& [id, line] : executed) {
        recorder.lines.clear();
        EXPECT_EQ(RecordCommand(id), 0u) << FindCommand(id)->name;
        EXPECT_EQ(recorder.lines, std::vector<QString>{line}) << FindCommand(id)->name;
    }
    recorder.lines.clear();
    EXPECT_EQ(RecordToggle(ID_RENDER_SCENE_TO_OUTPUT, true), 0u);
    EXPECT_EQ(RecordToggle(ID_RENDER_SCENE_TO_OUTPUT, false), 0u);
    EXPECT_EQ(recorder.lines,
              (std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Toggle \"Zarn Render\", true\r\n"),
                                    QStringLiteral("ActiveCanvas.Selection.Toggle \"Zarn Render\", false\r\n")}));
}

// A command without an action name records nothing and answers "Macro Does
// Not Exist".
TEST(CommandIds, ACommandWithoutAnActionNameRecordsNothing)
{
    NotedLines recorder;
    ScopedService<IMacroRecorder> slot(&recorder);
    EXPECT_TRUE(CommandActionName(ID_FILE_SAVE).empty());
    EXPECT_EQ(RecordCommand(ID_FILE_SAVE), kNoActionName);
    EXPECT_EQ(RecordToggle(ID_FILE_SAVE, true), kNoActionName);
    EXPECT_EQ(RecordCommand(1), kNoActionName) << "an id the table does not hold";
    EXPECT_TRUE(recorder.lines.empty());
}

} // namespace
} // namespace orvia::test
