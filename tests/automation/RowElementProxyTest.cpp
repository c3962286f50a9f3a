// Free-text rows of a text window as scripts reach them through the element
// factory (a part index past the window's fields names a row by its place):
// the row made active and its caret set, the caret read back with the
// nearest character (characters only, the first of two equally near), its
// justification and colours, its elements, the active row's contents
// deleted, the row moved relative (along the row order) and absolute (its
// top only), and a row the window no longer holds.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class RowMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

Variant RowGet(CDispatchObject& object, const char* name, DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result, error);
    return result;
}

HRESULT RowPut(CDispatchObject& object, const char* name, Variant value)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant RowCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

// A text window of its own node with three free rows: "An", "Berg", "Carl".
class WindowRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = new CWindow2D;
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        List().SetWideText(QStringLiteral("An\nBerg\nCarl"));
        ASSERT_EQ(Data().GetRowCount(), 3);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        m_node->Release();
    }
    CPelmar2dCGDLObject& List() { return m_window->LegacyWindow().DLObject(); }
    CMyDisplayData& Data() { return List().DisplayData(); }
    uint16_t KeyAt(int32_t place) { return Data().RowAt(place)->Key(); }
    // The factory's element of the window's part `index`, released by the fixture.
    CElementProxy& Part(int32_t index)
    {
        CElementProxy* proxy = CreateElementProxy(index, m_window, nullptr);
        EXPECT_NE(proxy, nullptr);
        m_made.push_back(proxy);
        return *proxy;
    }

    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    std::vector<CDispatchObject*> m_made;
};

TEST_F(WindowRows, APlaceInTheRowOrderNamesARow)
{
    const struct
    {
        int32_t index;
        int32_t kind;
    } cases[] = {{-1, elementkind::kNone}, {0, elementkind::kRow}, {2, elementkind::kRow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CElementProxy& part = Part(c.index);
        EXPECT_EQ(RowGet(part, "Type").Int64(), c.kind);
        if (c.kind == elementkind::kRow) {
            EXPECT_EQ(RowGet(part, "RowNumber").Int64(), c.index);
        }
    }
    EXPECT_EQ(CreateElementProxy(3, m_window, nullptr), nullptr) << "past the last row";
    CElementProxy& second = Part(1);
    CDispatchObject* text = DispatchOf(RowGet(second, "Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(RowGet(*text, "Text").String(), QStringLiteral("Berg"));
    text->Release();
    EXPECT_EQ(RowGet(second, "ElementCount").Int64(), 4);
}

TEST_F(WindowRows, TheCaretGoesIntoTheRowItActivates)
{
    List().Caret().row = KeyAt(0);
    List().Caret().column = 2;
    CElementProxy& row = Part(1);
    ASSERT_EQ(RowPut(row, "SetCaretPos", Variant::FromI4(3)), S_OK);
    EXPECT_EQ(List().CurrentRow(), KeyAt(1));
    EXPECT_EQ(List().Caret().column, 3) << "not home first";

    // -1 keeps the active row.
    CElementProxy& last = Part(2);
    ASSERT_EQ(RowPut(last, "SetCaretPos", Variant::FromI4(-1)), S_OK);
    EXPECT_EQ(List().CurrentRow(), KeyAt(1));

    // SetActive on the active row changes nothing; on another it goes home.
    RowCall(row, "SetActive");
    EXPECT_EQ(List().Caret().column, 3);
    RowCall(last, "SetActive");
    EXPECT_EQ(List().CurrentRow(), KeyAt(2));
    EXPECT_EQ(List().Caret().column, 0);
}

TEST_F(WindowRows, TheCaretIsReadWithTheNearestCharacterCountingCharactersOnly)
{
    // The first row: A, a picture, n, placed by hand.
    const uint16_t key = KeyAt(0);
    const uint16_t picture = m_window->AddEmbeddedPrimitive(std::make_unique<test::TestPrimitive>(ptype::Image2D), 1);
    ASSERT_NE(picture, 0xFFFF);
    CMyElementObj* image = Data().ElementList().Insert(1, std::make_unique<CMyBitmapObj>(1, picture, 10, 10));
    image->SetLine(static_cast<int16_t>(key));
    std::vector<CMyElementObj*> elements;
    Data().GetRow(key)->ElementsOnRow(elements, Data().ElementList());
    ASSERT_GE(elements.size(), 3u);
    ASSERT_EQ(elements[1], image);
    elements[0]->SetPositionX(80);
    elements[1]->SetPositionX(100);
    elements[2]->SetPositionX(120);
    List().Caret().row = key;
    List().Caret().column = 1;

    // The picture takes index 0: rows follow the embedded objects.
    CElementProxy& row = Part(1);
    Variant x = Variant::FromI4(0), y = Variant::FromI4(0), index = Variant::FromI4(7);
    EXPECT_TRUE(RowCall(row, "GetCaretPos", {Variant::FromByRef(&x), Variant::FromByRef(&y), Variant::FromByRef(&index)})
                    .Int64() != 0);
    EXPECT_EQ(x.Int64(), 100);
    EXPECT_EQ(index.Int64(), 0) << "A and n are both 20 away: the first";
    EXPECT_EQ(RowGet(row, "ElementCount").Int64(), 3) << "the picture counts among the elements";

    // Without y nothing is written and the answer is FALSE.
    Variant untouched = Variant::FromI4(-3);
    EXPECT_FALSE(RowCall(row, "GetCaretPos", {Variant::FromByRef(&untouched)}).Int64() != 0);
    EXPECT_EQ(untouched.Int64(), -3);
}

TEST_F(WindowRows, JustificationColoursAndContents)
{
    const uint16_t top = KeyAt(0);
    const uint16_t second = KeyAt(1);
    const auto textOf = [&](uint16_t key) {
        const CMyElementRow* row = Data().GetRow(key);
        return row ? row->get_wide_text(Data().ElementList()) : QStringLiteral("(no row)");
    };
    CElementProxy& row = Part(1);
    ASSERT_EQ(RowPut(row, "Justify", Variant::FromI4(3)), S_OK);
    EXPECT_EQ(Data().GetRow(second)->Justification(), 3);
    EXPECT_EQ(RowGet(row, "Justify").Int64(), 3);
    ASSERT_EQ(RowPut(row, "RowColor", Variant::FromI4(0x00FF00)), S_OK);
    ASSERT_EQ(RowPut(row, "SelectedRowColor", Variant::FromI4(0x0000FF)), S_OK);
    EXPECT_EQ(Data().GetRow(second)->RowColor(), 0x00FF00u);
    EXPECT_EQ(RowGet(row, "SelectedRowColor").Int64(), 0x0000FF);
    EXPECT_TRUE(RowCall(row, "WriteCompositeGlyph", {Variant::FromI4(5)}).Int64() != 0);
    RowCall(row, "HandleChar", {Variant::FromI4(65), Variant::FromString(QStringLiteral("A"))});
    EXPECT_EQ(textOf(second), QStringLiteral("Berg")) << "no change";

    // DeleteAll empties the active row: another row's proxy deletes it.
    List().Caret().row = top;
    RowCall(row, "DeleteAll");
    EXPECT_EQ(textOf(top), QString());
    EXPECT_EQ(textOf(second), QStringLiteral("Berg"));
    RowCall(row, "SetActive");
    RowCall(row, "DeleteAll");
    EXPECT_EQ(textOf(second), QString());
}

TEST_F(WindowRows, ARelativeMoveShiftsTheRowAndAnAbsoluteOneSetsOnlyItsTop)
{
    const uint16_t first = KeyAt(0);
    CElementProxy& row = Part(0);
    EXPECT_TRUE(RowCall(row, "Move", {Variant::FromI4(0), Variant::FromI4(2), Variant::FromI4(0), Variant::FromBool(true)})
                    .Int64() != 0);
    EXPECT_EQ(KeyAt(2), first) << "two places down";
    EXPECT_TRUE(RowCall(row, "Move", {Variant::FromI4(0), Variant::FromI4(-1), Variant::FromI4(0), Variant::FromBool(true)})
                    .Int64() != 0);
    EXPECT_EQ(KeyAt(1), first) << "a negative count moves up";
    const int32_t indent = Data().GetRow(first)->IndentStart();
    RowCall(row, "Move", {Variant::FromI4(6), Variant::FromI4(0), Variant::FromI4(0), Variant::FromBool(true)});
    EXPECT_EQ(Data().GetRow(first)->IndentStart(), indent + 6);

    const int32_t originTop = m_window->GetCanvasRect().top;
    EXPECT_FALSE(RowCall(row, "Move", {Variant::FromI4(30), Variant::FromI4(50), Variant::FromI4(0), Variant::FromBool(false)})
                     .Int64() != 0);
    EXPECT_EQ(Data().GetRow(first)->Top(), 50 - originTop);
    EXPECT_EQ(KeyAt(1), first) << "the order stays";
}

TEST_F(WindowRows, ARowTheWindowNoLongerHoldsIsAnInvalidItem)
{
    CElementProxy& row = Part(2);
    List().Caret().row = KeyAt(2);
    ASSERT_TRUE(List().DeleteRow());
    RowMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    for (const char* member : {"Justify", "RowColor", "ElementCount"}) {
        SCOPED_TRACE(member);
        DispatchError error;
        RowGet(row, member, &error);
        EXPECT_EQ(error.code, eorvErrInvalidItem);
    }
}

} // namespace
