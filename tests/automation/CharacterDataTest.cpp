// The place and the picture of single characters of 2D text, as a client
// that lays graphics over text asks for them: a field's CharsRect and
// CharacterData over its rows, a free row's CharacterData, a font's
// CharacterData typed into a scratch window no scene holds, and a row's
// Element on a character. The canvas view is a fake behind its port whose
// context is always current.

#include "automation/elements/CharacterProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/RowElementProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/FreeformTextProxy.h"
#include "automation/textproxies/TemplateTextProxy.h"
#include "objects2d/clocks/ClockTimer.h"
#include "automation/elements/ClockTimerProxy.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class CharacterCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return hasView; }
    bool MakeCurrent() override
    {
        ++borrowed;
        return true;
    }
    void ReleaseContext() override { --borrowed; }
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = rect[1] = 0;
        rect[2] = 720;
        rect[3] = 576;
        return hasView;
    }
    bool CanvasSize(int32_t* width, int32_t* height) const override
    {
        *width = 720;
        *height = 576;
        return hasView;
    }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }

    bool hasView = true;
    int borrowed = 0;
};

Variant Get(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

class CharacterData : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (CDispatchObject* object : m_kept)
            object->Release();
    }
    CWindow2D* AddWindow()
    {
        auto* window = new CWindow2D;
        auto* node = new CNode(window, &m_scene, true);
        EXPECT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
        ++m_nextId;
        window->SetViewScales(1.0f, 1.0f);
        return window;
    }
    CLegacyRowBased* AddField(CWindow2D* window, const QString& text, const engine2d::Rect32& placement)
    {
        tagTemplate0 settings;
        settings.number = 5;
        settings.name = QStringLiteral("Guest");
        settings.placement = placement;
        settings.text = text;
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        EXPECT_NE(element, nullptr);
        return element ? element->RowBased() : nullptr;
    }
    // The object a member gave, released with the fixture; null for Nothing.
    CDispatchObject* Keep(const Variant& value)
    {
        auto* object = static_cast<CDispatchObject*>(value.Dispatch());
        if (object)
            m_kept.push_back(object);
        return object;
    }
    CDispatchObject* Keep(CDispatchObject* object)
    {
        if (object)
            m_kept.push_back(object);
        return object;
    }
    std::array<int64_t, 4> EdgesOf(CDispatchObject* rect)
    {
        EXPECT_NE(rect, nullptr);
        if (!rect)
            return {};
        return {Get(*rect, "Left").Int64(), Get(*rect, "Top").Int64(), Get(*rect, "Right").Int64(),
                Get(*rect, "Bottom").Int64()};
    }

    CharacterCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    CSceneGraph m_scene{false};
    std::vector<CDispatchObject*> m_kept;
    int32_t m_nextId = 1;
};

TEST_F(CharacterData, ACellIsScaledRoundedUpAndMovedByTheDisplayOffset)
{
    // Drawn 300 pixels square for 200 units: a scale of 1.5 either way.
    CWindow2D* window = AddWindow();
    window->SetViewScales(1.0f, 1.0f);
    window->SetWindowRect({0, 0, 200, 200});
    window->SetCanvasRect({10, 20, 310, 320});
    CMyCharObj character(U'A');
    character.SetOrigin(1, 2);
    character.SetSize(2, 2);
    const std::array<int32_t, 4> expected = {12, 23, 15, 26};
    EXPECT_EQ(CCharacterProxy::PixelRect(character, *window), expected);
    // A 10-unit character at a vertical scale of 1.5 is 15 pixels high.
    character.SetSize(2, 10);
    const auto tall = CCharacterProxy::PixelRect(character, *window);
    EXPECT_EQ(tall[3] - tall[1], 15);
    // Before its first draw the window's view scales stand.
    window->SetCanvasRect({10, 20, 10, 20});
    window->SetViewScales(1.5f, 1.5f);
    character.SetSize(2, 2);
    EXPECT_EQ(CCharacterProxy::PixelRect(character, *window), expected);
}

TEST_F(CharacterData, AFieldsCharactersAreCountedOverItsRows)
{
    CWindow2D* window = AddWindow();
    CLegacyRowBased* field = AddField(window, QStringLiteral("ABC\rDEFG"), {0, 0, 400, 200});
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->RowCount(), 2) << "a carriage return starts the second row";
    CDispatchObject* text = Keep(new CTemplateTextProxy(window, field));
    CDispatchObject* fourth = Keep(Call(*text, "CharacterData", {Variant::FromI4(3)}));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(Get(*fourth, "Name").String(), QStringLiteral("D")) << "index 3 is the second row's first";
    EXPECT_EQ(Get(*fourth, "Type").Int64(), elementkind::kCharacter2D);
    for (int32_t index : {7, -1, 1 << 30}) {
        EXPECT_EQ(Keep(Call(*text, "CharacterData", {Variant::FromI4(index)})), nullptr) << index;
        EXPECT_EQ(Keep(Call(*text, "CharsRect", {Variant::FromI4(index)})), nullptr) << index;
    }
    // The character object's cell is the field's rectangle of it.
    EXPECT_EQ(EdgesOf(Keep(Get(*fourth, "Rect"))), EdgesOf(Keep(Call(*text, "CharsRect", {Variant::FromI4(3)}))));
    EXPECT_EQ(m_canvas.borrowed, 0) << "the view's context is given back";
}

TEST_F(CharacterData, AFieldsRectanglesAreMeasuredFromItsOrigin)
{
    CWindow2D* atCorner = AddWindow();
    CWindow2D* placed = AddWindow();
    CLegacyRowBased* corner = AddField(atCorner, QStringLiteral("Anna"), {0, 0, 300, 100});
    CLegacyRowBased* moved = AddField(placed, QStringLiteral("Anna"), {100, 50, 400, 150});
    ASSERT_TRUE(corner && moved);
    CDispatchObject* cornerText = Keep(new CTemplateTextProxy(atCorner, corner));
    CDispatchObject* movedText = Keep(new CTemplateTextProxy(placed, moved));
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const auto inWindow = EdgesOf(Keep(Call(*cornerText, "CharsRect", {Variant::FromI4(index)})));
        const auto fromOrigin = EdgesOf(Keep(Call(*movedText, "CharsRect", {Variant::FromI4(index)})));
        EXPECT_EQ(fromOrigin, inWindow);
        EXPECT_GT(inWindow[2], inWindow[0]);
    }
}

TEST_F(CharacterData, AFreeRowGivesCharactersAndNothingForAPicture)
{
    CWindow2D* window = AddWindow();
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("Ab"));
    ASSERT_TRUE(window->InsertPicture(std::make_unique<test::TestPrimitive>(ptype::Image2D), 40, 20));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    CMyElementRow* row = data.RowAt(0);
    ASSERT_NE(row, nullptr);
    std::vector<CMyElementObj*> elements;
    row->ElementsOnRow(elements, data.ElementList());
    CDispatchObject* text = Keep(new CFreeformTextProxy(window, row->Key(), 0));
    int32_t characters = 0;
    for (int32_t index = 0; index < static_cast<int32_t>(elements.size()); ++index) {
        CDispatchObject* character = Keep(Call(*text, "CharacterData", {Variant::FromI4(index)}));
        if (elements[static_cast<size_t>(index)]->Kind() != engine2d::kElementCharacter) {
            EXPECT_EQ(character, nullptr) << "the picture is no character";
            continue;
        }
        ASSERT_NE(character, nullptr) << index;
        EXPECT_NE(Keep(Get(*character, "Image")), nullptr) << "its glyph";
        ++characters;
    }
    EXPECT_EQ(characters, 2);
    EXPECT_EQ(Keep(Call(*text, "CharacterData", {Variant::FromI4(static_cast<int32_t>(elements.size()))})), nullptr);

    // The row's Element past its last is Nothing.
    CDispatchObject* rowElement = Keep(new CRowElementProxy(window, row->Key(), 0, window->GetOwnerNode()));
    EXPECT_EQ(Keep(Call(*rowElement, "Element", {Variant::FromI4(static_cast<int32_t>(elements.size()))})), nullptr);
    CDispatchObject* first = Keep(Call(*rowElement, "Element", {Variant::FromI4(0)}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get(*first, "Type").Int64(), elementkind::kCharacter2D);
}

TEST_F(CharacterData, AFontsCharacterComesFromAWindowNoSceneHolds)
{
    AddWindow();
    const int32_t nodes = m_scene.NodeCount();
    LogFontA face{};
    face.lfHeight = -40;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    CDispatchObject* font = Keep(new CFontProxy(CFontRecords::Copy(face, EFFPAR())));
    CDispatchObject* character = Keep(Call(*font, "CharacterData", {Variant::FromI4('g')}));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(Get(*character, "Name").String(), QStringLiteral("g"));
    EXPECT_EQ(Get(*character, "AsciiValue").Int64(), 'g');
    EXPECT_GT(Get(*character, "Descent").Int64(), 0) << "a g reaches below its base line";
    EXPECT_NE(Keep(Get(*character, "Image")), nullptr) << "its glyph";
    EXPECT_EQ(m_scene.NodeCount(), nodes) << "the operator's scene is left alone";
    EXPECT_EQ(m_canvas.borrowed, 0);

    m_canvas.hasView = false;
    EXPECT_EQ(Keep(Call(*font, "CharacterData", {Variant::FromI4('g')})), nullptr) << "no canvas view";
}

TEST_F(CharacterData, AClockWindowWithoutRowsHasNoText)
{
    auto* clock = new CClockTimer(CClockTimer::kClock);
    auto* node = new CNode(clock, &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
    CMyDisplayData& data = clock->LegacyWindow().DisplayData();
    ASSERT_TRUE(data.ElementList().Elements().empty());
    // The display keeps a row; one the caret is not on leaves no current row.
    const uint16_t caretRow = clock->LegacyWindow().DLObject().CurrentRow();
    std::vector<CMyElementRow> rows;
    rows.emplace_back(static_cast<uint16_t>(caretRow + 1));
    data.ResetRows(std::move(rows));
    ASSERT_EQ(data.GetRow(caretRow), nullptr);
    CDispatchObject* proxy = Keep(new CClockTimerProxy(clock, node));
    EXPECT_EQ(Keep(Get(*proxy, "Text")), nullptr);
}

} // namespace
