// A playlist document as automation clients call it: its members by name
// through the dispatch layer, over a document with its view and panel.

#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptService.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/objects/PlayListDocObject.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/take/PlayListRunState.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlayListView.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QEvent>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace playlist_automation_test {

using orvia::CDispatchObject;
using orvia::DispatchOf;
using orvia::Variant;
using orvia::playlist::CPlayListDoc;
using orvia::playlist::CPlayListView;
namespace field = orvia::playlist::field;

constexpr uint16_t kMethod = orvia::DISPATCH_METHOD;
constexpr uint16_t kGet = orvia::DISPATCH_PROPERTYGET;
constexpr uint16_t kPut = orvia::DISPATCH_PROPERTYPUT;

// Counts the grid's paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class PlayListAutomation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_viewHolder = std::make_unique<CPlayListView>(m_doc);
        m_doc.OnNewDocument(QStringLiteral("Evening"));
        view().resize(800, 400);
        view().OnInitialUpdate();
        view().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view()));
    }

    Variant Call(const char* name, std::vector<Variant> arguments = {}, uint16_t flags = kMethod)
    {
        Variant result;
        const orvia::HRESULT hr = object()->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result);
        EXPECT_EQ(hr, orvia::S_OK) << name;
        return result;
    }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromUtf8(text)); }
    CPlayListView& view() const { return *m_viewHolder; }
    CDispatchObject* object() const { return m_doc.AutomationObject(); }
    orvia::playlist::CPlayListCtrl& grid() const { return *view().Panel()->Grid(); }

    CPlayListDoc m_doc;
    std::unique_ptr<CPlayListView> m_viewHolder;
};

TEST_F(PlayListAutomation, MembersHaveTheirIdsInMapOrder)
{
    const char* names[] = {"Play",    "Stop",          "Step",    "GetItem",     "Delete",  "DeleteAll", "Save",
                           "Add",     "AddWithParam",  "Count",   "Caption",     "AddField", "MessageFolder",
                           "Flash",   "PreviewLine",   "AirLine", "Take",        "ReleaseWaitForKey", "TakeState"};
    std::vector<QString> all;
    for (const char* name : names)
        all.push_back(QString::fromLatin1(name));
    std::vector<orvia::DISPID> ids;
    ASSERT_EQ(object()->GetIDsOfNames(all, &ids), orvia::S_OK);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<orvia::DISPID>(i + 1)) << names[i];
}

TEST_F(PlayListAutomation, AddCountsAndGetItemCopiesTheLine)
{
    EXPECT_EQ(Call("Count", {}, kGet).Int64(), 0);
    std::vector<Variant> add;
    for (const char* text : {"Wait For Key", "", "Dissolve/Push", "", "12", "", "", "1", ""})
        add.push_back(Text(text));
    add.push_back(Variant());
    add.push_back(Variant());
    EXPECT_EQ(Call("Add", add).Int64(), 0);
    EXPECT_EQ(Call("Count", {}, kGet).Int64(), 1);
    CDispatchObject* item = DispatchOf(Call("GetItem", {Variant::FromI4(0)}));
    ASSERT_NE(item, nullptr);
    Variant value;
    ASSERT_EQ(item->InvokeByName(QStringLiteral("File"), kGet, {}, &value), orvia::S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("12"));
    ASSERT_EQ(item->InvokeByName(QStringLiteral("Control"), kGet, {}, &value), orvia::S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("Wait For Key"));
    ASSERT_EQ(item->InvokeByName(QStringLiteral("Color"), kGet, {}, &value), orvia::S_OK);
    EXPECT_EQ(value.Int64(), 0xFFFFFF) << "an empty colour gives white text";
    ASSERT_EQ(item->InvokeByName(QStringLiteral("BackColor"), kGet, {}, &value), orvia::S_OK);
    EXPECT_EQ(value.Int64(), 0) << "on black";
    grid().SetCell(0, field::kFileName, "99");
    ASSERT_EQ(item->InvokeByName(QStringLiteral("File"), kGet, {}, &value), orvia::S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("12")) << "a copy made when it was asked for";
    item->Release();
    EXPECT_EQ(DispatchOf(Call("GetItem", {Variant::FromI4(500)})), nullptr);
    EXPECT_EQ(DispatchOf(Call("GetItem", {Variant::FromI4(-1)})), nullptr);
}

TEST_F(PlayListAutomation, AddGoesAfterTheLastFilledLineNotOverIt)
{
    grid().SetCell(3, field::kFileName, "7");
    std::vector<Variant> add(9, Text(""));
    add[4] = Text("8");
    add.push_back(Variant::FromI4(0x0000FF));
    add.push_back(Variant::FromI4(0x00FF00));
    EXPECT_EQ(Call("Add", add).Int64(), 4) << "Count is 1, but line 1 lies above a filled line";
    EXPECT_EQ(grid().Body().Line(3)->Text(field::kFileName), "7");
    EXPECT_EQ(grid().Body().Line(4)->Text(field::kFileName), "8");
    EXPECT_EQ(grid().Body().Line(4)->textColour, 0x0000FFu);
    EXPECT_EQ(grid().Body().Line(4)->backColour, 0x00FF00u);
}

TEST_F(PlayListAutomation, AddWithParamFillsNamedFieldsUpToTheLastWholePair)
{
    EXPECT_EQ(Call("AddWithParam", {Text("File Name\r42\nControl\rWait For Key\nSpeed\r9"), Variant(), Variant()}).Int64(), 0);
    const orvia::playlist::CPlayListLine& line = *grid().Body().Line(0);
    EXPECT_EQ(line.Text(field::kFileName), "42");
    EXPECT_EQ(line.Text(field::kControl), "Wait For Key");
    EXPECT_EQ(line.Text(field::kSpeed), "   ") << "a last pair without its line feed is ignored";
    EXPECT_EQ(line.textColour, 0xFFFFFFu);
    EXPECT_EQ(Call("AddWithParam", {Text("Channel\r2\r\n"), Variant(), Variant()}).Int64(), 1);
    EXPECT_EQ(grid().Body().Line(1)->Text(field::kChannel), "2") << "the value's CR is dropped by the cell rule";
}

TEST_F(PlayListAutomation, AddFieldRewritesFromRowZeroAndRepaintZeroPaintsNothing)
{
    for (int row = 0; row < 5; ++row)
        grid().SetCell(row, field::kFileName, std::to_string(100 + row));
    PaintCounter counter;
    grid().viewport()->installEventFilter(&counter);
    const auto field = [&](const char* name, const char* value, bool first, bool last) {
        return Call("AddField", {Text(name), Text(value), Variant::FromBool(first), Variant::FromBool(last),
                                 Variant::FromI4(0)})
            .Int64();
    };
    EXPECT_EQ(field("File Name", "1", true, false), 0);
    EXPECT_EQ(field("Control", "Wait For Key", false, true), 0);
    EXPECT_EQ(field("File Name", "2", false, true), 0);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(grid().Body().Line(0)->Text(field::kFileName), "1");
    EXPECT_EQ(grid().Body().Line(0)->Text(field::kControl), "Wait For Key");
    EXPECT_EQ(grid().Body().Line(1)->Text(field::kFileName), "2");
    EXPECT_EQ(grid().Body().Line(2)->Text(field::kFileName), "") << "the rest was emptied";
    EXPECT_EQ(m_doc.addFieldRow, 2);
    // A positive repaint paints after every field.
    Call("AddField", {Text("File Name"), Text("3"), Variant::FromBool(false), Variant::FromBool(false), Variant::FromI4(1)});
    EXPECT_GT(counter.paints, 0);
}

TEST_F(PlayListAutomation, PreviewLineMinusTwoKeepsTheLoadedTake)
{
    grid().SetCell(0, field::kFileName, "5");
    grid().SetCurrentLine(0, false);
    view().Panel()->RunState().takeState = 1;
    const auto rewrite = [&](const char* file) {
        Call("AddField", {Text("File Name"), Text(file), Variant::FromBool(true), Variant::FromBool(true), Variant()});
    };
    rewrite("5");
    EXPECT_EQ(view().Panel()->TakeState(), 1) << "the cue line kept its file: the take stays";
    Call("PreviewLine", {Variant::FromI4(-2)}, kPut);
    rewrite("6");
    EXPECT_EQ(view().Panel()->TakeState(), 1) << "the mark is off: nothing is compared";
    Call("PreviewLine", {Variant::FromI4(-1)}, kPut);
    rewrite("7");
    EXPECT_EQ(view().Panel()->TakeState(), 0) << "another file on the cue line resets the take";
}

TEST_F(PlayListAutomation, TakeStateTellsTheCueClipPass)
{
    EXPECT_EQ(Call("TakeState", {}, kGet).Int64(), 0);
    view().Panel()->RunState().takeState = 1;
    view().Panel()->RunState().clipCued = true;
    EXPECT_EQ(Call("TakeState", {}, kGet).Int64(), 1) << "between the two passes";
    view().Panel()->RunState().clipCued = false;
    EXPECT_EQ(Call("TakeState", {}, kGet).Int64(), 2);
}

TEST_F(PlayListAutomation, CueAndAirLinesMoveTheMarkers)
{
    Call("PreviewLine", {Variant::FromI4(4)}, kPut);
    EXPECT_EQ(Call("PreviewLine", {}, kGet).Int64(), 4);
    Call("AirLine", {Variant::FromI4(3)}, kPut);
    EXPECT_EQ(Call("AirLine", {}, kGet).Int64(), 3);
    EXPECT_EQ(m_doc.AirLine(), 3);
    EXPECT_TRUE(m_doc.GetTitle().contains(QStringLiteral("Current Air Line: 3")));
}

TEST_F(PlayListAutomation, DeleteAndDeleteAllKeepFiveHundredLines)
{
    grid().SetCell(0, field::kFileName, "1");
    grid().SetCell(1, field::kFileName, "2");
    Call("Delete", {Variant::FromI4(0)});
    EXPECT_EQ(grid().Body().Line(0)->Text(field::kFileName), "2");
    EXPECT_EQ(grid().Body().LineCount(), 500);
    Call("Delete", {Variant::FromI4(500)});
    Call("DeleteAll");
    EXPECT_EQ(Call("Count", {}, kGet).Int64(), 0);
    EXPECT_EQ(grid().Body().LineCount(), 500);
    EXPECT_FALSE(view().Panel()->RunState().modifyLock->IsSet()) << "the modify lock is let go";
}

TEST_F(PlayListAutomation, CaptionMessageFolderAndSave)
{
    Call("Caption", {Text("Night")}, kPut);
    EXPECT_EQ(Call("Caption", {}, kGet).String(), QStringLiteral("Night"));
    Call("MessageFolder", {Text("/media/messages")}, kPut);
    EXPECT_EQ(m_doc.MessageFolder(), QStringLiteral("/media/messages"));
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("night.ply"));
    grid().SetCell(0, field::kFileName, "17");
    Call("Save", {Variant::FromString(path)});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(m_doc.GetPathName(), path);
}

TEST_F(PlayListAutomation, FlashReachesTheGrid)
{
    Call("Flash", {Variant::FromI4(2), Variant::FromI4(100), Variant::FromI4(100), Variant::FromI4(0xFF), Variant::FromI4(0)});
        EXPECT_EQ(grid().Flasher().FlashColour(2), 0xFFu);
}

TEST(PlayListAutomationDetached, AnObjectWhoseDocumentWentGivesEmptyResults)
{
    orvia::test::WidgetApplication();
    CDispatchObject* object = nullptr;
    {
        CPlayListDoc doc;
        doc.AddReference();
        object = doc.AutomationObject();
        EXPECT_EQ(doc.References(), 2);
    }
    Variant result;
    EXPECT_EQ(object->InvokeByName(QStringLiteral("Count"), kGet, {}, &result), orvia::S_OK);
    EXPECT_EQ(result.Int64(), 0);
    EXPECT_EQ(object->InvokeByName(QStringLiteral("Caption"), kGet, {}, &result), orvia::S_OK);
    EXPECT_TRUE(result.String().isEmpty());
    object->Release();
}

} // namespace playlist_automation_test
