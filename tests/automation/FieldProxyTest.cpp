// Template fields of text windows as scripts reach them (the element
// factory with the field's number, and the window's caret through the
// element maker): their size in output pixels and window units, their
// rectangles under a clip, their number among the window's fields, and the
// batch settings object whose changes reach the field only at EndUpdate or
// at its release, and never undo what changed on the field meanwhile.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/RowBasedOrviaProperties.h"
#include "automation/ports/ElementCanvas.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MacroEngine.h"
#include "objects2d/background/Background.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/ElementProxyMaker.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FieldMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

// An active canvas view of 800 x 600 that remembers its edited window.
class FieldCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return viewOpen; }
    bool Windowless() const override { return windowless; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = 800;
        rect[3] = 600;
        return viewOpen;
    }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    CWindow2D* ActiveTextWindow() const override { return edited; }
    void ActivateTextWindow(CWindow2D* window) override
    {
        edited = window;
        activations.push_back(window);
    }

    bool viewOpen = true;
    bool windowless = false;
    CWindow2D* edited = nullptr;
    std::vector<CWindow2D*> activations;
};

Variant FieldGet(CDispatchObject& object, const char* name, DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result, error);
    return result;
}

HRESULT FieldPut(CDispatchObject& object, const char* name, Variant value)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant FieldCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

std::array<int64_t, 4> Edges(CDispatchObject* rect)
{
    std::array<int64_t, 4> edges{};
    if (!rect)
        return edges;
    edges = {FieldGet(*rect, "Left").Int64(), FieldGet(*rect, "Top").Int64(), FieldGet(*rect, "Right").Int64(),
             FieldGet(*rect, "Bottom").Int64()};
    rect->Release();
    return edges;
}

// A text window of its own node with two template fields.
class TemplateFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = new CWindow2D;
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        m_first = AddField(1, QStringLiteral("Name"), {200, 200, 300, 250});
        m_second = AddField(2, QStringLiteral("Title"), {200, 300, 400, 340});
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        m_made.clear();
        if (m_node)
            m_node->Release();
    }
    CLegacyRowBased* AddField(int32_t number, const QString& name, engine2d::Rect32 placement)
    {
        tagTemplate0 settings;
        settings.number = number;
        settings.name = name;
        settings.placement = placement;
        settings.text = QStringLiteral("Anna Berg");
        CLegacy2DElement* element = m_window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        return element ? element->RowBased() : nullptr;
    }
    // The field of that number through the element factory (index 0 is
    // field 1); -1 the window as a whole.
    CDispatchObject& Field(int32_t number)
    {
        CElementProxy* proxy = CreateElementProxy(number > 0 ? number - 1 : number, m_window, m_node);
        EXPECT_NE(proxy, nullptr);
        m_made.push_back(proxy);
        return *proxy;
    }
    CDispatchObject& Keep(const Variant& value)
    {
        CDispatchObject* object = DispatchOf(value);
        EXPECT_NE(object, nullptr);
        m_made.push_back(object);
        return *object;
    }

    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    CLegacyRowBased* m_first = nullptr;
    CLegacyRowBased* m_second = nullptr;
    FieldCanvas m_canvas;
    ScopedService<IElementCanvas> m_installed{&m_canvas};
    std::vector<CDispatchObject*> m_made;
};

TEST_F(TemplateFields, TheFactoryAndTheCaretHandOutTheFieldWithItsNumber)
{
    EXPECT_EQ(FieldGet(Field(1), "Type").Int64(), elementkind::kTemplate);
    EXPECT_EQ(FieldGet(Field(1), "Region").Int64(), 1);
    EXPECT_EQ(FieldGet(Field(2), "Region").Int64(), 2);
    EXPECT_EQ(FieldGet(Field(2), "Name").String(), QStringLiteral("Title"));
    // The window as a whole is a plain element; past its fields come its
    // rows (it has one), then nothing.
    EXPECT_EQ(FieldGet(Field(-1), "Type").Int64(), elementkind::kNone);
    EXPECT_EQ(FieldGet(Field(3), "Type").Int64(), elementkind::kRow);
    EXPECT_EQ(CreateElementProxy(3, m_window, m_node), nullptr);

    // The caret on the second field: the window's element maker gives it.
    CElementProxyMaker maker;
    ScopedService<IElementProxyMaker> installed(&maker);
    m_window->LegacyWindow().DLObject().SetNextLegacyFld(m_second);
    auto* current = dynamic_cast<CDispatchObject*>(m_window->GetCurrentElementDispatch());
    ASSERT_NE(current, nullptr);
    m_made.push_back(current);
    EXPECT_EQ(FieldGet(*current, "Type").Int64(), elementkind::kTemplate);
    EXPECT_EQ(FieldGet(*current, "Region").Int64(), 2);

    // Its text is the field's.
    CDispatchObject& text = Keep(FieldGet(*current, "Text"));
    EXPECT_EQ(FieldGet(text, "Text").String(), QStringLiteral("Anna Berg"));
}

TEST_F(TemplateFields, WidthIsInOutputPixelsAndHeightInWindowUnits)
{
    m_window->SetViewScales(2.0f, 3.0f);
    CDispatchObject& field = Field(1);
    const CLegacy2DElement* element = m_first->Element();
    struct Step
    {
        const char* member;
        int32_t value;
        int32_t unitsWide, unitsHigh; // the field afterwards
        int64_t reads;
    };
    const Step steps[] = {
        {"Width", 200, 100, 50, 200},
        {"Width", -1, 100, 50, 200}, // ignored
        {"Width", 51, 26, 50, 52},   // 25.5 units round half away from zero
        {"Height", 40, 26, 40, 40},  // whatever the vertical scale
        {"Height", -1, 26, 40, 40},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(FieldPut(field, step.member, Variant::FromI4(step.value)), S_OK);
        EXPECT_EQ(element->Width(), step.unitsWide) << step.member << " " << step.value;
        EXPECT_EQ(element->Height(), step.unitsHigh) << step.member << " " << step.value;
        EXPECT_EQ(FieldGet(field, step.member).Int64(), step.reads) << step.member << " " << step.value;
    }
}

TEST_F(TemplateFields, RectanglesAreInOutputPixelsAndClipped)
{
    CDispatchObject& field = Field(1);
    EXPECT_EQ(Edges(DispatchOf(FieldGet(field, "TemplateRect"))), (std::array<int64_t, 4>{200, 200, 300, 250}));

    // The window drawn at (10, 20) on the canvas at twice its size: its
    // rectangles follow the box it was drawn in.
    const auto units = m_window->GetWindowRect();
    m_window->SetCanvasRect({10, 20, 10 + 2 * units.Width(), 20 + 2 * units.Height()});
    m_window->SetViewScales(2.0f, 2.0f);
    EXPECT_EQ(Edges(DispatchOf(FieldGet(field, "TemplateRect"))), (std::array<int64_t, 4>{410, 420, 610, 520}));

    // The characters' rectangle starts inside the frame; with the frame
    // taken in it holds both.
    const auto text = Edges(DispatchOf(FieldGet(field, "Rect")));
    EXPECT_GE(text[0], 410);
    EXPECT_LT(text[0], text[2]);
    EXPECT_EQ(FieldPut(field, "UseTemplateRect", Variant::FromBool(true)), S_OK);
    EXPECT_EQ(FieldGet(field, "UseTemplateRect").Int64() != 0, true);
    const auto joined = Edges(DispatchOf(FieldGet(field, "Rect")));
    EXPECT_LE(joined[0], 410);
    EXPECT_LE(joined[1], 420);
    EXPECT_GE(joined[2], std::max<int64_t>(610, text[2]));
    EXPECT_GE(joined[3], 520);

    // In fractions of the 800 x 600 view, the top above the bottom.
    CDispatchObject& ndc = Keep(FieldGet(field, "NDCTemplateRect"));
    EXPECT_FLOAT_EQ(static_cast<float>(FieldGet(ndc, "Left").Real()), 410.0f / 800.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(FieldGet(ndc, "Top").Real()), 420.0f / 600.0f);
    EXPECT_LT(FieldGet(ndc, "Top").Real(), FieldGet(ndc, "Bottom").Real());

    // A clip the field lies wholly outside of.
    m_window->SetCanvasRect({0, 0, units.Width(), units.Height()});
    m_window->SetViewScales(1.0f, 1.0f);
    FieldCall(field, "ClipRect", {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(100), Variant::FromI4(100)});
    EXPECT_EQ(Edges(DispatchOf(FieldGet(field, "TemplateRect"))), (std::array<int64_t, 4>{0, 0, 0, 0}));
}

TEST_F(TemplateFields, UpdateSwitchesAndNameAreTheFieldsOwn)
{
    CDispatchObject& field = Field(1);
    EXPECT_EQ(FieldPut(field, "VLUpdateEnable", Variant::FromBool(false)), S_OK);
    EXPECT_FALSE(m_first->RemoteUpdate());
    EXPECT_EQ(FieldPut(field, "ExternalUpdateEnable", Variant::FromBool(true)), S_OK);
    EXPECT_TRUE(m_first->ExternalUpdate());
    EXPECT_TRUE(m_first->RemoteUpdate()) << "an external update takes remote updates";
    EXPECT_EQ(FieldPut(field, "ExternalUpdateEnable", Variant::FromBool(false)), S_OK);
    EXPECT_TRUE(m_first->RemoteUpdate());

    const QString nodeName = m_node->GetNodeName();
    EXPECT_EQ(FieldPut(field, "Name", Variant::FromString(QStringLiteral("Guest"))), S_OK);
    EXPECT_EQ(m_first->Name(), QStringLiteral("Guest"));
    EXPECT_EQ(m_node->GetNodeName(), nodeName);
    EXPECT_EQ(FieldGet(field, "UniqueID").String(), QString::fromStdString(m_first->PropertyGUID(true)));
    EXPECT_FALSE(FieldCall(field, "IsEmpty").Bool());
}

TEST_F(TemplateFields, SetActiveMakesTheWindowTheEditedOneAndNextTemplateMovesOn)
{
    CDispatchObject& field = Field(1);
    FieldCall(field, "SetActive");
    EXPECT_EQ(m_canvas.edited, m_window);
    EXPECT_EQ(m_window->LegacyWindow().GetLegacyPtr(), m_first);
    CDispatchObject& next = Keep(FieldCall(field, "NextTemplate"));
    EXPECT_EQ(FieldGet(next, "Region").Int64(), 2);

    // Copying another field's text.
    m_first->SetText(QStringLiteral("Carl Dahl"));
    EXPECT_TRUE(FieldCall(next, "CopyContents", {DispatchValue(&field)}).Bool());
    EXPECT_EQ(m_second->GetUnicodeText(true, 13), QStringLiteral("Carl Dahl"));
    EXPECT_FALSE(FieldCall(next, "CopyContents", {Variant::FromString(QStringLiteral("nothing"))}).Bool());
    EXPECT_FALSE(FieldCall(field, "CopyContents", {DispatchValue(&field)}).Bool()) << "the field itself";
    EXPECT_FALSE(FieldCall(field, "CopyContents", {Variant::FromI4(2)}).Bool()) << "a window of no scene";
}

TEST_F(TemplateFields, AFieldTheWindowNoLongerHoldsIsAnInvalidItem)
{
    CDispatchObject& field = Field(1);
    CDispatchObject& batch = Keep(FieldGet(field, "OrviaProperties"));
    const auto convertCode = static_cast<int32_t>(orvia::cmd::ID_DELETE_TEMPLATES_LEAVE_TEXT);
    ASSERT_TRUE(m_window->LegacyWindow().ConvertTemplatesToFreeForm(convertCode));
    FieldMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    const std::pair<CDispatchObject*, const char*> reads[] = {{&field, "Width"}, {&field, "Region"},
                                                              {&batch, "Justification"}};
    for (const auto& [object, member] : reads) {
        DispatchError error;
        FieldGet(*object, member, &error);
        EXPECT_EQ(error.code, eorvErrInvalidItem) << member;
    }
}

// ---- batch settings ----

TEST_F(TemplateFields, BatchSettingsReachTheFieldAtEndUpdate)
{
    CDispatchObject& batch = Keep(FieldGet(Field(1), "OrviaProperties"));
    const int32_t before = m_first->Justification();
    EXPECT_EQ(FieldPut(batch, "Justification", Variant::FromI4(4)), S_OK);
    EXPECT_EQ(FieldGet(batch, "Justification").Int64(), before) << "old until EndUpdate";
    FieldCall(batch, "EndUpdate");
    EXPECT_EQ(FieldGet(batch, "Justification").Int64(), 4);
    EXPECT_EQ(m_first->Justification(), 4);
}

TEST_F(TemplateFields, BatchSettersIgnoreValuesOutOfRange)
{
    struct Case
    {
        const char* member;
        int32_t value;
        bool taken;
    };
    const Case cases[] = {
        {"Justification", 8, false}, {"Justification", -1, false}, {"Justification", 7, true},
        {"TemplateID", 10000, false}, {"TemplateID", -2, false},   {"TemplateID", -1, true},
        {"TemplateID", 9999, true},   {"TextLines", 0, false},     {"TextLines", 1000, false},
        {"TextLines", 3, true},       {"Priority", 0, false},      {"Priority", 1000, false},
        {"Priority", 999, true},
    };
    for (const Case& c : cases) {
        auto* batch = new CRowBasedOrviaProperties(m_window, m_first);
        const int64_t before = FieldGet(*batch, c.member).Int64();
        EXPECT_EQ(FieldPut(*batch, c.member, Variant::FromI4(c.value)), S_OK);
        EXPECT_EQ(batch->HasPendingChanges(), c.taken) << c.member << " " << c.value;
        FieldCall(*batch, "EndUpdate");
        EXPECT_EQ(FieldGet(*batch, c.member).Int64(), c.taken ? c.value : before) << c.member << " " << c.value;
        batch->Release();
    }
}

TEST_F(TemplateFields, SwitchesThatExcludeEachOtherAndOneThatBringsAnother)
{
    CDispatchObject& batch = Keep(FieldGet(Field(1), "OrviaProperties"));
    EXPECT_EQ(FieldPut(batch, "SizeToFit", Variant::FromBool(true)), S_OK);
    FieldCall(batch, "EndUpdate");
    EXPECT_TRUE(FieldGet(batch, "SizeToFit").Bool());
    EXPECT_EQ(FieldPut(batch, "WordWrap", Variant::FromBool(true)), S_OK);
    EXPECT_EQ(FieldPut(batch, "ExternalUpdateEnable", Variant::FromBool(true)), S_OK);
    EXPECT_EQ(FieldPut(batch, "VLUpdateEnable", Variant::FromBool(false)), S_OK);
    EXPECT_EQ(FieldPut(batch, "ExternalUpdateEnable", Variant::FromBool(true)), S_OK);
    FieldCall(batch, "EndUpdate");
    EXPECT_TRUE(FieldGet(batch, "WordWrap").Bool());
    EXPECT_FALSE(FieldGet(batch, "SizeToFit").Bool()) << "word wrap clears size to fit";
    EXPECT_TRUE(FieldGet(batch, "VLUpdateEnable").Bool()) << "external update brings remote update";
    EXPECT_TRUE(m_first->HasOption(tagTemplate0::kOptionWordWrap));
}

// The laid-out rows of a field: each row's top and the right edge of its
// last character.
struct LaidOutRow
{
    int32_t top;
    int32_t right;
};

std::vector<LaidOutRow> LaidOut(const CLegacyRowBased& field)
{
    std::vector<LaidOutRow> rows;
    for (const auto& row : field.LegacyRowArray()) {
        int32_t right = row->GetLegacyRowStartPnt().x;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            if (const CMyCharObj* c = entry.GetCharacter(); c && !c->IsSpace())
                right = std::max(right, c->GetX() + static_cast<int32_t>(c->Advance()));
        }
        rows.push_back({row->GetLegacyRowStartPnt().y, right});
    }
    return rows;
}

TEST_F(TemplateFields, WordWrapFromTheBatchBreaksTheFieldsTextIntoRowsInsideIt)
{
    m_first->SetText(QStringLiteral("ab cd ef gh ij kl mn op"));
    const engine2d::Rect32 box = m_first->Element()->GetRect();
    ASSERT_EQ(LaidOut(*m_first).size(), 1u);
    ASSERT_GT(LaidOut(*m_first).front().right, box.right) << "the text must pass the field's edge to wrap";

    CDispatchObject& batch = Keep(FieldGet(Field(1), "OrviaProperties"));
    EXPECT_EQ(FieldPut(batch, "WordWrap", Variant::FromBool(true)), S_OK);
    EXPECT_EQ(LaidOut(*m_first).size(), 1u) << "nothing changes before EndUpdate";
    FieldCall(batch, "EndUpdate");

    const std::vector<LaidOutRow> rows = LaidOut(*m_first);
    ASSERT_GT(rows.size(), 1u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].right, box.right) << "row " << i;
        if (i > 0) {
            EXPECT_GT(rows[i].top, rows[i - 1].top) << "row " << i;
        }
    }
    // Broken at spaces, no word cut, and the breaks are no part of the text.
    for (const auto& row : m_first->LegacyRowArray()) {
        const auto& entries = row->Entries();
        ASSERT_FALSE(entries.empty());
        if (row.get() != m_first->LegacyRowArray().back().get()) {
            EXPECT_EQ(entries.back().GetCharacter()->Code(), U' ');
        }
    }
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("ab cd ef gh ij kl mn op"));

    // Typing at the end keeps wrapping; the caret follows its text.
    FieldCall(Field(1), "SetActive");
    const size_t before = LaidOut(*m_first).size();
    for (char32_t code : U" qr st uv wx yz")
        if (code)
            m_window->LegacyWindow().OnChar2DCG(code, 1, 0);
    EXPECT_GT(LaidOut(*m_first).size(), before);
    for (const LaidOutRow& row : LaidOut(*m_first))
        EXPECT_LE(row.right, box.right);
    EXPECT_EQ(m_first->CaretRow(), m_first->RowCount() - 1);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz"));

    // A backspace at the start of a wrapped row takes the space that ended
    // the row before.
    const int32_t firstRowLength = m_first->GetRow(0)->EntryCount();
    m_first->SetCaret(1, 0);
    m_window->LegacyWindow().OnChar2DCG(8, 1, 0);
    const QString full = QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz");
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QString(full).remove(firstRowLength - 1, 1));
    m_window->LegacyWindow().OnChar2DCG(' ', 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz"));

    // Stored and read back, the field keeps its text and wraps again.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        m_window->LegacyWindow().Serialize(store);
        store.Close();
    }
    const std::vector<uint8_t> bytes(file.GetData().begin(), file.GetData().end());
    CMemFile input(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive load(&input, CArchive::load);
    CWindow2D copy;
    copy.LegacyWindow().Serialize(load);
    CLegacyRowBased* loaded = copy.LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetUnicodeText(true, 13), full);

    // Word wrap off: the text is back on the one row it has.
    EXPECT_EQ(FieldPut(batch, "WordWrap", Variant::FromBool(false)), S_OK);
    FieldCall(batch, "EndUpdate");
    EXPECT_EQ(LaidOut(*m_first).size(), 1u);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz"));
}

TEST_F(TemplateFields, NumericAndAutoEraseFromTheBatchChangeWhatTypingDoes)
{
    CDispatchObject& field = Field(1);
    CDispatchObject& batch = Keep(FieldGet(field, "OrviaProperties"));
    EXPECT_EQ(FieldPut(batch, "Numeric", Variant::FromBool(true)), S_OK);
    EXPECT_EQ(FieldPut(batch, "AutoErase", Variant::FromBool(true)), S_OK);
    FieldCall(batch, "EndUpdate");
    EXPECT_TRUE(FieldGet(batch, "Numeric").Bool());
    EXPECT_TRUE(FieldGet(batch, "AutoErase").Bool());

    FieldCall(field, "SetActive");
    CPelmar2dCGWnd& window = m_window->LegacyWindow();
    window.OnChar2DCG('x', 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("Anna Berg")) << "a letter is refused whole";
    window.OnChar2DCG('4', 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("4")) << "the first key replaces the text";
    for (char32_t code : {U'2', U'.', U'5', U'q', U'-', U'$'})
        window.OnChar2DCG(code, 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("42.5-$")) << "later keys add";

    // Selected again, the field erases again; without auto erase it adds.
    FieldCall(Field(2), "SetActive");
    FieldCall(field, "SetActive");
    window.OnChar2DCG('7', 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("7"));
    EXPECT_EQ(FieldPut(batch, "AutoErase", Variant::FromBool(false)), S_OK);
    EXPECT_EQ(FieldPut(batch, "Numeric", Variant::FromBool(false)), S_OK);
    FieldCall(batch, "EndUpdate");
    FieldCall(field, "SetActive");
    window.OnChar2DCG('a', 1, 0);
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("7a"));
}

TEST_F(TemplateFields, ReleaseAppliesPendingChangesUnlessStartUpdateDroppedThem)
{
    auto* batch = new CRowBasedOrviaProperties(m_window, m_first);
    FieldPut(*batch, "Priority", Variant::FromI4(7));
    batch->Release();
    EXPECT_EQ(m_first->Priority(), 7) << "applied at the release";

    batch = new CRowBasedOrviaProperties(m_window, m_first);
    FieldPut(*batch, "Priority", Variant::FromI4(9));
    FieldCall(*batch, "StartUpdate");
    batch->Release();
    EXPECT_EQ(m_first->Priority(), 7) << "dropped by StartUpdate";

    // Without a canvas view EndUpdate keeps the changes for later.
    batch = new CRowBasedOrviaProperties(m_window, m_first);
    FieldPut(*batch, "Priority", Variant::FromI4(11));
    m_canvas.viewOpen = false;
    FieldCall(*batch, "EndUpdate");
    EXPECT_EQ(m_first->Priority(), 7);
    EXPECT_TRUE(batch->HasPendingChanges());
    m_canvas.viewOpen = true;
    FieldCall(*batch, "EndUpdate");
    EXPECT_EQ(m_first->Priority(), 11);
    batch->Release();

    // A program without windows never gets a view: EndUpdate applies at
    // once, and no window becomes the edited one.
    m_canvas.viewOpen = false;
    m_canvas.windowless = true;
    m_canvas.activations.clear();
    batch = new CRowBasedOrviaProperties(m_window, m_first);
    FieldPut(*batch, "Priority", Variant::FromI4(13));
    FieldCall(*batch, "EndUpdate");
    EXPECT_EQ(m_first->Priority(), 13);
    EXPECT_FALSE(batch->HasPendingChanges());
    EXPECT_TRUE(m_canvas.activations.empty());
    batch->Release();
}

TEST_F(TemplateFields, EndUpdateKeepsWhatChangedOnTheFieldMeanwhileAndRestoresTheEditedWindow)
{
    CWindow2D other;
    m_canvas.edited = &other;
    CDispatchObject& field = Field(1);
    CDispatchObject& batch = Keep(FieldGet(field, "OrviaProperties"));
    FieldPut(batch, "AllCaps", Variant::FromBool(true));
    FieldPut(field, "Name", Variant::FromString(QStringLiteral("Renamed")));
    FieldCall(batch, "EndUpdate");
    EXPECT_TRUE(m_first->AllCaps());
    EXPECT_EQ(m_first->Name(), QStringLiteral("Renamed")) << "the batch does not bring the old name back";
    EXPECT_EQ(m_first->GetUnicodeText(true, 13), QStringLiteral("ANNA BERG"));
    ASSERT_GE(m_canvas.activations.size(), 2u);
    EXPECT_EQ(m_canvas.activations.front(), m_window);
    EXPECT_EQ(m_canvas.edited, &other);
}

} // namespace
