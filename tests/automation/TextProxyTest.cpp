// Text objects as scripts use them: the text of a template field of a text
// window read trimmed or as stored, replaced through the window (only with
// an active canvas view), its default value, its fonts (the field's own
// default font, refused once the field is gone; a character's copy), the
// base's refusal of wide text, and the selection value object; the text of
// a free row; the text of a 3D template, replaced and laid out again, its
// selection and its 3D fonts, which take only the objects they name.

#include "automation/elements/CharacterProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/SelectionProxy.h"
#include "automation/textproxies/TemplateTextProxy.h"
#include "automation/textproxies/TextProxy.h"
#include "core/strings/StringConversions.h"
#include "document/ports/MacroEngine.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "scene/graph/SceneGraph.h"
#include "support/scene/FakeSceneDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class TextMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

class TextCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override
    {
        ++current;
        return true;
    }
    void ReleaseContext() override { --current; }
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }

    int current = 0;
};

Variant TextGet(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

HRESULT TextPut(CDispatchObject& object, const char* name, Variant value, DispatchError* error = nullptr)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr, error);
}

// A text window of its own node with one template field.
class TemplateTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = new CWindow2D;
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        tagTemplate0 settings;
        settings.number = 1;
        settings.name = QStringLiteral("Name");
        settings.justification = 1;
        settings.text = QStringLiteral("  Anna Berg  ");
        CLegacy2DElement* element = m_window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        ASSERT_NE(element, nullptr);
        m_field = element->RowBased();
        ASSERT_NE(m_field, nullptr);
        m_text = new CTemplateTextProxy(m_window, m_field);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        m_text->Release();
        if (m_node)
            m_node->Release();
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
    CLegacyRowBased* m_field = nullptr;
    CTemplateTextProxy* m_text = nullptr;
    std::vector<CDispatchObject*> m_made;
};

// A field of its own window holding `text` (rows split at carriage returns).
struct TemplateTextField
{
    TemplateTextField(const QString& text, int32_t justification)
    {
        window = new CWindow2D;
        node = new CNode(window, nullptr, true);
        node->AddRef();
        tagTemplate0 settings;
        settings.number = 1;
        settings.name = QStringLiteral("Rows");
        settings.justification = justification;
        settings.text = text;
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        field = element ? element->RowBased() : nullptr;
        proxy = new CTemplateTextProxy(window, field);
    }
    ~TemplateTextField()
    {
        proxy->Release();
        node->Release();
    }
    QString NoTrim() const
    {
        Variant stored;
        proxy->InvokeByName(QStringLiteral("TextNoTrim"), DISPATCH_METHOD, {}, &stored);
        return stored.String();
    }

    CWindow2D* window = nullptr;
    CNode* node = nullptr;
    CLegacyRowBased* field = nullptr;
    CTemplateTextProxy* proxy = nullptr;
};

TEST(TemplateTextRows, TheRowsAreReadWithTheBlanksTheJustificationKeeps)
{
    struct Case
    {
        QString rows;
        int32_t justification;
        QString text;
        QString noTrim;
    };
    const Case cases[] = {
        {QStringLiteral("  AB\r\rC  "), 0, QStringLiteral("AB\r\rC"), QStringLiteral("  AB\r\rC  ")},
        {QStringLiteral("  Anna  \r  Berg \t"), 1, QStringLiteral("Anna\rBerg"), QStringLiteral("  Anna  \r  Berg \t")},
        {QStringLiteral("  Anna  \r  Berg \t"), 2, QStringLiteral("Anna\r  Berg"), QStringLiteral("  Anna  \r  Berg \t")},
        {QStringLiteral("  Anna  \r  Berg \t"), 7, QStringLiteral("Anna\rBerg"), QStringLiteral("  Anna  \r  Berg \t")},
        {QStringLiteral("  Anna  \r  Berg \t"), 5, QStringLiteral("Anna\r  Berg"), QStringLiteral("  Anna  \r  Berg \t")},
        {QStringLiteral(" Bo  Ek "), 3, QStringLiteral("Bo  Ek"), QStringLiteral(" Bo  Ek ")},
    };
    for (const Case& c : cases) {
        TemplateTextField field(c.rows, c.justification);
        ASSERT_NE(field.field, nullptr);
        EXPECT_EQ(TextGet(*field.proxy, "Text").String(), c.text) << c.justification;
        EXPECT_EQ(field.NoTrim(), c.noTrim) << c.justification;
        EXPECT_FALSE(TextGet(*field.proxy, "IsUnicode").Bool()) << c.justification;
    }
}

TEST(TemplateTextRows, ACodeAboveTheAnsiPageGivesItsLowByte)
{
    // U+0141 (L with a stroke): its low byte is 0x41, the letter A.
    TemplateTextField field(QStringLiteral("\u0141od\u017A"), 0);
    ASSERT_NE(field.field, nullptr);
    EXPECT_EQ(TextGet(*field.proxy, "Text").String(), QStringLiteral("Aod") + AnsiToWide(std::string(1, '\x7A')));
    EXPECT_TRUE(TextGet(*field.proxy, "IsUnicode").Bool());
    EXPECT_EQ(TextGet(*field.proxy, "UnicodeText").String(), QStringLiteral("\u0141od\u017A"));
}

TEST(TemplateTextRows, TheTextMembersAreTheFieldsOwnTableOverTheTextTable)
{
    TemplateTextField field(QStringLiteral("Anna"), 0);
    struct Case
    {
        const char* member;
        DISPID id;
    };
    for (const Case& c : {Case{"Font", 65537}, Case{"Text", 65539}, Case{"CharacterData", 65545}}) {
        EXPECT_EQ(field.proxy->DispatchMap().FindName(QString::fromLatin1(c.member)), c.id) << c.member;
    }
    Variant value;
    EXPECT_EQ(field.proxy->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("Anna"));
}

// Text tells the document's views (hint 0); TextNoUpdate changes the text only.
TEST(TemplateTextRows, TextTellsTheViewsAndTextNoUpdateDoesNot)
{
    UiThread::Initialize();
    test::FakeSceneDocument document;
    CSceneGraph scene(false, &document);
    auto* window = new CWindow2D;
    auto* node = new CNode(window, &scene, true);
    ASSERT_EQ(scene.AddLink(node, nullptr, 1, true), 1);
    tagTemplate0 settings;
    settings.number = 1;
    settings.text = QStringLiteral("Anna");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* field = element->RowBased();
    auto* text = new CTemplateTextProxy(window, field);

    document.viewUpdates.clear();
    EXPECT_EQ(TextPut(*text, "TextNoUpdate", Variant::FromString(QStringLiteral("Bo"))), S_OK);
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Bo"));
    EXPECT_EQ(document.HintCount(0), 0);
    EXPECT_EQ(TextPut(*text, "Text", Variant::FromString(QStringLiteral("Carl"))), S_OK);
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Carl"));
    EXPECT_EQ(document.HintCount(0), 1);
    text->Release();
}

TEST_F(TemplateTexts, TextTrimsAndTextNoTrimKeepsTheBlanks)
{
    EXPECT_EQ(TextGet(*m_text, "Text").String(), QStringLiteral("Anna Berg"));
    Variant stored;
    m_text->InvokeByName(QStringLiteral("TextNoTrim"), DISPATCH_METHOD, {}, &stored);
    EXPECT_EQ(stored.String(), QStringLiteral("  Anna Berg  "));
    Variant value;
    EXPECT_EQ(m_text->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("Anna Berg")) << "the text is the default value";
    EXPECT_FALSE(TextGet(*m_text, "IsUnicode").Bool());
}

// A program without a canvas view (headless, for an automation client)
// takes the text as well; with a view its context is current for the change
// and released after it.
TEST_F(TemplateTexts, TheTextIsSetWithOrWithoutACanvasView)
{
    EXPECT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("Bo Ek"))), S_OK);
    EXPECT_EQ(m_field->GetUnicodeText(true, 13), QStringLiteral("Bo Ek")) << "no view: the text changes too";

    TextCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    EXPECT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("Carl Dahl"))), S_OK);
    EXPECT_EQ(m_field->GetUnicodeText(true, 13), QStringLiteral("Carl Dahl"));
    EXPECT_EQ(canvas.current, 0);

    // The default value writes the text too; outside the ANSI page it is lost.
    EXPECT_EQ(m_text->Invoke(DISPID_VALUE, DISPATCH_PROPERTYPUT, {Variant::FromString(QStringLiteral("Eva"))}, nullptr),
              S_OK);
    EXPECT_EQ(TextGet(*m_text, "Text").String(), QStringLiteral("Eva"));
    TextPut(*m_text, "UnicodeText", Variant::FromString(QStringLiteral("\u03A9mega")));
    EXPECT_EQ(TextGet(*m_text, "UnicodeText").String(), QStringLiteral("\u03A9mega"));
    EXPECT_TRUE(TextGet(*m_text, "IsUnicode").Bool());
    EXPECT_NE(TextGet(*m_text, "Text").String(), QStringLiteral("\u03A9mega")) << "Text reads through the ANSI page";
}

TEST_F(TemplateTexts, TheFieldsFontIsItsOwnAndOnlyFontsAreTaken)
{
    CDispatchObject& font = Keep(TextGet(*m_text, "Font"));
    TextPut(font, "Height", Variant::FromI4(88));
    EXPECT_EQ(m_field->Font().lfHeight, 88) << "the field's font record itself changes";

    TextMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    auto* selection = new CSelectionProxy(0, -1);
    DispatchError error;
    EXPECT_EQ(TextPut(*m_text, "Font", DispatchValue(selection), &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidArgument);
    selection->Release();

    LogFontA other;
    std::strcpy(other.lfFaceName, "Other");
    other.lfHeight = 20;
    auto* given = new CFontProxy(CFontRecords::Copy(other, EFFPAR()));
    EXPECT_EQ(TextPut(*m_text, "Font", DispatchValue(given)), S_OK);
    EXPECT_EQ(m_field->DefaultFont().lfHeight, 20);
    given->Release();
}

TEST_F(TemplateTexts, AGoneWindowIsAnInvalidItemForTheTextAndItsFont)
{
    CDispatchObject& font = Keep(TextGet(*m_text, "Font"));
    m_node->Release();
    m_node = nullptr;
    TextMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    const std::pair<CDispatchObject*, QString> reads[] = {{m_text, QStringLiteral("Text")},
                                                          {&font, QStringLiteral("Height")}};
    for (const auto& [object, member] : reads) {
        DispatchError error;
        Variant result;
        EXPECT_EQ(object->InvokeByName(member, DISPATCH_PROPERTYGET, {}, &result, &error), DISP_E_EXCEPTION)
            << member.toStdString();
        EXPECT_EQ(error.code, eorvErrInvalidItem);
    }
}

TEST(TextProxyBase, WideTextIsNotSupportedAndTheSelectionIsAPlainValue)
{
    TextMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    auto* text = new CTextProxy();
    DispatchError error;
    Variant result;
    EXPECT_EQ(text->InvokeByName(QStringLiteral("UnicodeText"), DISPATCH_PROPERTYGET, {}, &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    EXPECT_EQ(error.text, QStringLiteral("Freeform text not yet supported"));
    EXPECT_EQ(TextGet(*text, "Text").String(), QString());
    text->Release();

    auto* selection = new CSelectionProxy(0, -1);
    TextPut(*selection, "Min", Variant::FromI4(3));
    EXPECT_EQ(TextGet(*selection, "Min").Int64(), 3);
    EXPECT_EQ(TextGet(*selection, "Max").Int64(), -1);
    selection->Release();
}

} // namespace

#include "automation/textproxies/FreeformTextProxy.h"
#include "objects2d/clocks/ClockTimer.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"

namespace {

// A window of its own node whose first free row holds the text.
struct FreeRowWindow
{
    explicit FreeRowWindow(CWindow2D* made, const QString& text) : window(made)
    {
        node = new CNode(window, nullptr, true);
        node->AddRef();
        window->LegacyWindow().DLObject().SetWideText(text);
        rowKey = window->LegacyWindow().DisplayData().RowAt(0)->Key();
    }
    ~FreeRowWindow() { node->Release(); }
    QString RowText() const
    {
        const CMyDisplayData& data = window->LegacyWindow().DisplayData();
        return data.GetRow(rowKey)->get_wide_text(data.ElementList());
    }

    CWindow2D* window;
    CNode* node;
    uint16_t rowKey = 0;
};

TEST(FreeformText, ARowTrimsItsTextAndTakesANewOne)
{
    FreeRowWindow row(new CWindow2D, QStringLiteral("  Breaking news  "));
    auto* text = new CFreeformTextProxy(row.window, row.rowKey, 0);
    EXPECT_EQ(TextGet(*text, "Text").String(), QStringLiteral("Breaking news"));
    Variant stored;
    text->InvokeByName(QStringLiteral("TextNoTrim"), DISPATCH_METHOD, {}, &stored);
    EXPECT_EQ(stored.String(), QStringLiteral("  Breaking news  "));
    EXPECT_FALSE(TextGet(*text, "IsUnicode").Bool());

    TextCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    EXPECT_EQ(TextPut(*text, "Text", Variant::FromString(QStringLiteral("Weather"))), S_OK);
    EXPECT_EQ(row.RowText(), QStringLiteral("Weather"));
    EXPECT_EQ(TextGet(*text, "UnicodeText").String(), QStringLiteral("Weather"));
    EXPECT_EQ(canvas.current, 0);
    text->Release();
}

TEST(FreeformText, AClockRowKeepsItsTextWithoutAnError)
{
    FreeRowWindow row(new CClockTimer, QStringLiteral("12:00:00"));
    auto* text = new CFreeformTextProxy(row.window, row.rowKey, 0);
    TextCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    TextMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    EXPECT_EQ(TextPut(*text, "Text", Variant::FromString(QStringLiteral("13:00:00"))), S_OK);
    EXPECT_EQ(row.RowText(), QStringLiteral("12:00:00"));
    text->Release();
}

// UnicodeText replaces the proxy's own row, wide, and leaves the other rows.
TEST(FreeformText, UnicodeTextReplacesItsRowOnly)
{
    FreeRowWindow rows(new CWindow2D, QStringLiteral("Headline\rSecond row"));
    auto* text = new CFreeformTextProxy(rows.window, rows.rowKey, 0);
    TextCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    EXPECT_EQ(TextPut(*text, "UnicodeText", Variant::FromString(QStringLiteral("\u03A9mega"))), S_OK);
    EXPECT_EQ(rows.RowText(), QStringLiteral("\u03A9mega"));
    EXPECT_EQ(TextGet(*text, "UnicodeText").String(), QStringLiteral("\u03A9mega"));
    const CMyDisplayData& data = rows.window->LegacyWindow().DisplayData();
    ASSERT_NE(data.RowAt(1), nullptr);
    EXPECT_EQ(data.RowAt(1)->get_wide_text(data.ElementList()), QStringLiteral("Second row"));
    EXPECT_EQ(canvas.current, 0);
    text->Release();

    FreeRowWindow clock(new CClockTimer, QStringLiteral("12:00:00"));
    auto* clockText = new CFreeformTextProxy(clock.window, clock.rowKey, 0);
    EXPECT_EQ(TextPut(*clockText, "UnicodeText", Variant::FromString(QStringLiteral("13:00:00"))), S_OK);
    EXPECT_EQ(clock.RowText(), QStringLiteral("12:00:00")) << "a clock writes its own row";
    clockText->Release();
}

// A free row's font is the editing object's own after it took up the font
// at the caret; a character's font is a copy, by its place on the row.
TEST(FreeformText, ARowsFontWritesThroughAndACharactersFontIsACopy)
{
    auto* window = new CWindow2D;
    LogFontA face;
    std::strcpy(face.lfFaceName, "Alpha Sans");
    face.lfHeight = 30;
    window->LegacyWindow().DLObject().SetFont(face);
    FreeRowWindow row(window, QStringLiteral("AB 1\rSecond"));
    auto* text = new CFreeformTextProxy(row.window, row.rowKey, 0);
    const auto charsFont = [&](int32_t index) {
        Variant result;
        text->InvokeByName(QStringLiteral("CharsFont"), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                           {Variant::FromI4(index)}, &result);
        return DispatchOf(result);
    };
    CDispatchObject* character = charsFont(1);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(TextGet(*character, "Name").String(), QStringLiteral("Alpha Sans"));
    TextPut(*character, "Height", Variant::FromI4(90));
    character->Release();
    CDispatchObject* again = charsFont(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TextGet(*again, "Height").Int64(), 30) << "a copy";
    again->Release();
    for (int32_t outside : {-1, 4, 40})
        EXPECT_EQ(charsFont(outside), nullptr) << outside;

    Variant made = TextGet(*text, "Font");
    CDispatchObject* font = DispatchOf(made);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(TextGet(*font, "Name").String(), QStringLiteral("Alpha Sans"));
    EXPECT_EQ(TextPut(*font, "Height", Variant::FromI4(77)), S_OK);
    EXPECT_EQ(window->LegacyWindow().DLObject().CurrentFont().lfHeight, 77) << "the editing object's own font";
    font->Release();
    text->Release();
}

// A font put to a free row goes to every character of that row and to no
// other row; an object that is not a font changes nothing.
TEST(FreeformText, AFontPutToARowChangesEveryCharacterOfThatRowOnly)
{
    auto* window = new CWindow2D;
    LogFontA face;
    std::strcpy(face.lfFaceName, "Alpha Sans");
    face.lfHeight = 30;
    window->LegacyWindow().DLObject().SetFont(face);
    FreeRowWindow rows(window, QStringLiteral("AB 1\rSecond"));
    const CMyDisplayData& data = window->LegacyWindow().DisplayData();
    const auto faceOfRow = [&](int32_t rank) {
        std::vector<std::string> faces;
        std::vector<CMyElementObj*> elements;
        data.RowAt(rank)->ElementsOnRow(elements, data.ElementList(), true);
        for (const CMyElementObj* element : elements) {
            LogFontA font{};
            EFFPAR effects;
            if (element->Kind() == orvia::engine2d::kElementCharacter && data.GetFontEffect(element, &font, &effects))
                faces.push_back(std::string(font.lfFaceName) + "/" + std::to_string(font.lfHeight));
        }
        return faces;
    };
    auto* text = new CFreeformTextProxy(rows.window, rows.rowKey, 0);

    auto* selection = new CSelectionProxy(0, -1);
    EXPECT_EQ(TextPut(*text, "Font", DispatchValue(selection)), S_OK);
    selection->Release();
    EXPECT_EQ(faceOfRow(0), std::vector<std::string>(4, "Alpha Sans/30")) << "not a font: nothing changes";

    LogFontA other;
    std::strcpy(other.lfFaceName, "Beta Serif");
    other.lfHeight = 44;
    auto* given = new CFontProxy(CFontRecords::Copy(other, EFFPAR()));
    EXPECT_EQ(TextPut(*text, "Font", DispatchValue(given)), S_OK);
    given->Release();
    EXPECT_EQ(faceOfRow(0), std::vector<std::string>(4, "Beta Serif/44"));
    EXPECT_EQ(faceOfRow(1), std::vector<std::string>(6, "Alpha Sans/30")) << "the other row keeps its font";
    text->Release();
}

// A free row's character rectangle is in canvas pixels at the window's
// display scale, as its character data gives it; null past the row's end.
TEST(FreeformText, ARowsCharacterRectangleIsInCanvasPixels)
{
    FreeRowWindow row(new CWindow2D, QStringLiteral("Wx\rSecond"));
    row.window->SetViewScales(2.0f, 1.5f);
    auto* text = new CFreeformTextProxy(row.window, row.rowKey, 0);
    const auto charsRect = [&](int32_t index) {
        Variant result;
        text->InvokeByName(QStringLiteral("CharsRect"), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                           {Variant::FromI4(index)}, &result);
        return DispatchOf(result);
    };
    const CMyDisplayData& data = row.window->LegacyWindow().DisplayData();
    std::vector<CMyElementObj*> elements;
    data.GetRow(row.rowKey)->ElementsOnRow(elements, data.ElementList());
    ASSERT_EQ(elements.size(), 2u);
    auto* second = dynamic_cast<CMyCharObj*>(elements[1]);
    ASSERT_NE(second, nullptr);
    const auto expected = CCharacterProxy::PixelRect(*second, *row.window);
    CDispatchObject* rect = charsRect(1);
    ASSERT_NE(rect, nullptr);
    const char* const sides[] = {"Left", "Top", "Right", "Bottom"};
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(TextGet(*rect, sides[side]).Int64(), expected[static_cast<size_t>(side)]) << sides[side];
    EXPECT_GT(expected[2] - expected[0], second->GetRect(&data, true).Width()) << "scaled";
    rect->Release();
    for (int32_t outside : {-1, 2})
        EXPECT_EQ(charsRect(outside), nullptr) << outside;
    text->Release();
}

} // namespace

#include "automation/textproxies/Font3DEffects.h"
#include "automation/textproxies/Font3DProxy.h"
#include "automation/textproxies/Template3DTextProxy.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/EdgeParamStore.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "text/richtext/CharFormat.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/animation/Interpolation.h"
#include "scene/primitive/EdgeParamStore.h"
#include "support/TempDir.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include "text/rtf/RtfText.h"

namespace {

// The text of a 3D template in a scene, laid out in an installed face.
class Template3DTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(0.002);
        m_template->ApplyDefaultFont(Font(400));
        m_text = new C3DTemplateTextProxy(m_template);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        m_text->Release();
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    static LogFontA Font(int32_t weight)
    {
        LogFontA font{};
        font.lfHeight = -48;
        font.lfWeight = weight;
        std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
        return font;
    }
    CDispatchObject& Keep(CDispatchObject* object)
    {
        EXPECT_NE(object, nullptr);
        m_made.push_back(object);
        return *object;
    }
    CDispatchObject& Keep(const Variant& value) { return Keep(DispatchOf(value)); }
    int32_t WeightOf(int32_t index) const { return m_template->GetPara()->GetCharFormat(index).Weight(); }
    // The code of the refusal a put of `value` to `member` raises.
    HRESULT Refusal(const char* member, CDispatchObject& value)
    {
        TextMacroRunning macro;
        ScopedService<IMacroEngine> running(&macro);
        DispatchError error;
        EXPECT_EQ(TextPut(*m_text, member, DispatchValue(&value), &error), DISP_E_EXCEPTION) << member;
        return error.code;
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    C3DTemplateTextProxy* m_text = nullptr;
    std::vector<CDispatchObject*> m_made;
};

TEST_F(Template3DTexts, ANewTextIsLaidOutAndReadTrimmedOrAsStored)
{
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("  Storm warning  "))), S_OK);
    EXPECT_EQ(m_template->GetPara()->GetText(), QStringLiteral("  Storm warning  "));
    EXPECT_TRUE(m_template->GetPara()->IsLaidOut());
    EXPECT_NE(m_node->GetNextChild(nullptr), nullptr) << "the glyphs have their nodes";

    const struct
    {
        const char* member;
        uint16_t flags;
        QString expected;
    } reads[] = {
        {"Text", DISPATCH_PROPERTYGET, QStringLiteral("Storm warning")},
        {"TextNoTrim", DISPATCH_METHOD, QStringLiteral("  Storm warning  ")},
        {"UnicodeText", DISPATCH_PROPERTYGET, QStringLiteral("  Storm warning  ")},
    };
    for (const auto& read : reads) {
        Variant result;
        ASSERT_EQ(m_text->InvokeByName(QString::fromLatin1(read.member), read.flags, {}, &result), S_OK);
        EXPECT_EQ(result.String(), read.expected) << read.member;
    }
    Variant value;
    ASSERT_EQ(m_text->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("Storm warning")) << "the default value is the text";

    // Wide text comes back through the ANSI page; the euro sign lies on it
    // but above code 255.
    const struct
    {
        QString set;
        QString read;
        bool wide;
    } pages[] = {
        {QStringLiteral("Caf\u00e9"), QStringLiteral("Caf\u00e9"), false},
        {QStringLiteral("5 \u20ac"), QStringLiteral("5 \u20ac"), true},
        {QStringLiteral("\u03a9mega"), QStringLiteral("?mega"), false},
    };
    for (const auto& page : pages) {
        ASSERT_EQ(TextPut(*m_text, "UnicodeText", Variant::FromString(page.set)), S_OK);
        EXPECT_EQ(TextGet(*m_text, "UnicodeText").String(), page.read) << page.set.toStdString();
        EXPECT_EQ(TextGet(*m_text, "IsUnicode").Bool() != 0, page.wide) << page.set.toStdString();
    }
}

// The template reads a client's text as rich text: a character on the ANSI
// page arrives as itself, one above it as its Unicode escape; line breaks
// stay; markup formats.
TEST_F(Template3DTexts, AClientsTextArrivesAsRichText)
{
    EXPECT_EQ(WideToRtfInput(QStringLiteral("\u00e9\u20ac")), std::string("\xE9\\u8364 "));
    struct Case
    {
        QString set;
        QString laidOut;
    };
    const Case cases[] = {
        {QStringLiteral("Caf\u00e9 5\u20ac"), QStringLiteral("Caf\u00e9 5\u20ac")},
        {QStringLiteral("Storm\r\nwarning"), QStringLiteral("Storm\rwarning")},
        {QStringLiteral("{\\b Storm}"), QStringLiteral("Storm")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(TextPut(*m_text, "UnicodeText", Variant::FromString(c.set)), S_OK);
        EXPECT_EQ(m_template->GetPara()->GetText(), c.laidOut) << c.set.toStdString();
    }
    EXPECT_EQ(WeightOf(0), 700) << "the control word made it bold";
    EXPECT_EQ(PlainTextToRtfInput(QStringLiteral("a\\b{c}")), std::string("a\\\\b\\{c\\}"));

    // Reading Font puts the caret after the last character; CharsFont(3)
    // selects the fourth; the character members of a 3D text give Nothing.
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("Storm"))), S_OK);
    Keep(TextGet(*m_text, "Font"));
    int32_t first = -1;
    int32_t end = -1;
    m_template->GetSelectionRange(&first, &end);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(end, 5);
    Variant result;
    ASSERT_EQ(m_text->InvokeByName(QStringLiteral("CharsFont"), DISPATCH_METHOD, {Variant::FromI4(3)}, &result), S_OK);
    Keep(result);
    m_template->GetSelectionRange(&first, &end);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(end, 4);
    for (const char* member : {"CharsRect", "CharacterData"}) {
        Variant none;
        ASSERT_EQ(m_text->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, {Variant::FromI4(0)}, &none), S_OK);
        EXPECT_EQ(DispatchOf(none), nullptr) << member;
    }
}

TEST_F(Template3DTexts, SelectionsAndFontsTakeOnlyTheirOwnObjects)
{
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("Storm warning"))), S_OK);

    // 0 to -1 is the whole text.
    CDispatchObject& whole = Keep(new CSelectionProxy(0, -1));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&whole)), S_OK);
    CDispatchObject& read = Keep(TextGet(*m_text, "Selection"));
    EXPECT_EQ(TextGet(read, "Min").Int64(), 0);
    EXPECT_EQ(TextGet(read, "Max").Int64(), 13);

    // A 3D font on characters 6 to 12 ("warning") only.
    CDispatchObject& part = Keep(new CSelectionProxy(6, 13));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&part)), S_OK);
    CDispatchObject& bold = Keep(new C3DFontProxy(CFontRecords::Copy3D(Font(700), C3DFontEffects())));
    ASSERT_EQ(TextPut(*m_text, "SelectionFont", DispatchValue(&bold)), S_OK);
    EXPECT_EQ(WeightOf(0), 400);
    EXPECT_EQ(WeightOf(6), 700);
    EXPECT_EQ(WeightOf(12), 700);

    // One character's font is a copy, and that character stays selected.
    Variant result;
    ASSERT_EQ(m_text->InvokeByName(QStringLiteral("CharsFont"), DISPATCH_METHOD, {Variant::FromI4(7)}, &result),
              S_OK);
    CDispatchObject& seventh = Keep(result);
    EXPECT_NE(TextGet(seventh, "Bold").Bool(), 0);
    TextPut(seventh, "Bold", Variant::FromBool(false));
    EXPECT_EQ(WeightOf(7), 700) << "the copy is the object's own";
    CDispatchObject& now = Keep(TextGet(*m_text, "Selection"));
    EXPECT_EQ(TextGet(now, "Min").Int64(), 7);
    EXPECT_EQ(TextGet(now, "Max").Int64(), 8);

    // The default font goes to every character.
    ASSERT_EQ(TextPut(*m_text, "Font", DispatchValue(&bold)), S_OK);
    EXPECT_EQ(WeightOf(0), 700);
    EXPECT_EQ(m_template->GetDefaultFont().lfWeight, 700);
    CDispatchObject& defaultFont = Keep(TextGet(*m_text, "Font"));
    EXPECT_NE(dynamic_cast<C3DFontProxy*>(&defaultFont), nullptr);
    EXPECT_EQ(TextGet(defaultFont, "Weight").Int64(), 700);

    // A 2D font as the default font changes no font, and the text is laid
    // out anew as it stands.
    CDispatchObject& flat = Keep(new CFontProxy(CFontRecords::Copy(Font(400), EFFPAR())));
    EXPECT_EQ(TextPut(*m_text, "Font", DispatchValue(&flat)), S_OK);
    EXPECT_EQ(WeightOf(0), 700);
    EXPECT_EQ(m_template->GetPara()->GetText(), QStringLiteral("Storm warning"));

    // A 2D font where a 3D one is needed, a selection where a font is, a
    // font where a selection is: each refused, nothing changed.
    EXPECT_EQ(Refusal("SelectionFont", flat), eorvErrInvalidArgument);
    EXPECT_EQ(Refusal("SelectionFont", whole), eorvErrInvalidArgument);
    EXPECT_EQ(Refusal("Selection", bold), eorvErrInvalidArgument);
    EXPECT_EQ(WeightOf(0), 700);
}

TEST_F(Template3DTexts, TheSelectionsFontCarriesItsSurfaceColoursBothWays)
{
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("AB CD"))), S_OK);
    constexpr int32_t kColour = 10;
    const auto colourOf = [&](int32_t index, int32_t surface) {
        CRichTextPara* para = m_template->GetPara();
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        double colour = -1.0;
        EXPECT_TRUE(glyph->GetNode()->GetPrimitive()->GetSurfaceDouble(kColour, surface, 0, &colour)) << index;
        return static_cast<uint32_t>(colour);
    };
    const uint32_t before[] = {colourOf(0, 1), colourOf(0, 2), colourOf(0, 3)};

    // A font whose face and two other surfaces have colours of their own,
    // on "CD" only.
    EFFPAR look;
    look.faceColor = 0x0000FF;
    look.edgeColor[0] = 0x00FF00;
    look.edgeColor[1] = 0xFF0000;
    CDispatchObject& coloured = Keep(new C3DFontProxy(CFontRecords::Copy3D(Font(400), C3DFontEffects(look))));
    CDispatchObject& part = Keep(new CSelectionProxy(3, 5));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&part)), S_OK);
    ASSERT_EQ(TextPut(*m_text, "SelectionFont", DispatchValue(&coloured)), S_OK);
    const struct
    {
        int32_t index;
        uint32_t face, bevels, sides;
    } glyphs[] = {
        {0, before[0], before[1], before[2]},
        {3, 0x0000FF, 0x00FF00, 0xFF0000},
        {4, 0x0000FF, 0x00FF00, 0xFF0000},
    };
    for (const auto& g : glyphs) {
        EXPECT_EQ(colourOf(g.index, 1), g.face) << g.index;
        EXPECT_EQ(colourOf(g.index, 2), g.bevels) << g.index;
        EXPECT_EQ(colourOf(g.index, 3), g.sides) << g.index;
    }

    // The selection's font reads the colours of its first glyph back.
    CDispatchObject& read = Keep(TextGet(*m_text, "SelectionFont"));
    EXPECT_EQ(TextGet(read, "Color").Int64(), 0x0000FF);
    CDispatchObject& start = Keep(new CSelectionProxy(0, 2));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&start)), S_OK);
    CDispatchObject& other = Keep(TextGet(*m_text, "SelectionFont"));
    EXPECT_EQ(TextGet(other, "Color").Int64(), static_cast<int64_t>(before[0]));

    // Read and applied back, a selection keeps its look.
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&part)), S_OK);
    ASSERT_EQ(TextPut(*m_text, "SelectionFont", DispatchValue(&read)), S_OK);
    EXPECT_EQ(colourOf(3, 2), 0x00FF00u);
    EXPECT_EQ(colourOf(0, 1), before[0]);
}

TEST_F(Template3DTexts, AFormatGoesOnlyToARangeThatHasCharacters)
{
    LogFontA font{};
    EFFPAR record;
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("Storm"))), S_OK);
    EXPECT_FALSE(m_template->GetSelectionFormat(nullptr, &record));
    EXPECT_FALSE(m_template->GetSelectionFormat(&font, nullptr));

    CharFormat2A bold = m_template->GetPara()->GetCharFormat(0);
    LogFontToCharFormat(Font(700), &bold);
    const struct
    {
        int32_t first, end;
        int32_t weights[5];
    } ranges[] = {
        {2, 2, {400, 400, 400, 400, 400}},   // empty
        {4, 1, {400, 400, 400, 400, 400}},   // reversed
        {-1, 2, {400, 400, 400, 400, 400}},  // before the text
        {3, -1, {400, 400, 400, 700, 700}},  // to the end
        {0, 99, {700, 700, 700, 700, 700}},  // past the end
    };
    for (const auto& range : ranges) {
        m_template->ApplyDefaultFont(Font(400));
        m_template->ApplyCharFormat(range.first, range.end, bold);
        for (int32_t index = 0; index < 5; ++index)
            EXPECT_EQ(WeightOf(index), range.weights[index]) << range.first << ".." << range.end << " @" << index;
    }

    // Without a selection the current format answers.
    m_template->ApplyDefaultFont(Font(400));
    m_template->SetSelectionRange(5, 5);
    ASSERT_TRUE(m_template->GetSelectionFormat(&font, &record));
    EXPECT_EQ(font.lfWeight, 400);
}

// The glyphs' extrusion of each character of the text, by character index.
struct TemplateGlyphShape
{
    double depth;
    float bevelDepth;
    int32_t bevelType;
};

TEST_F(Template3DTexts, AFontsDepthAndBevelReachTheGlyphsItChanged)
{
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("AB CD"))), S_OK);
    const auto shapeOf = [&](int32_t index) {
        CRichTextPara* para = m_template->GetPara();
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        auto* character = dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive());
        EXPECT_NE(character, nullptr) << index;
        const CCharacterObject& object = character->CharacterObject();
        return TemplateGlyphShape{object.GetScale().z, object.GetCornerDepth(), object.GetCornerStyle()};
    };
    const TemplateGlyphShape flat = shapeOf(0);
    EXPECT_EQ(flat.depth, 0.0);

    // The whole text: depth and bevel kind set, the bevel's depth not.
    CDispatchObject& font = Keep(TextGet(*m_text, "Font"));
    TextPut(font, "CharacterDepth", Variant::FromR8(0.25));
    TextPut(font, "BevelType", Variant::FromI4(1));
    ASSERT_EQ(TextPut(*m_text, "Font", DispatchValue(&font)), S_OK);
    for (int32_t index : {0, 1, 3, 4}) {
        const TemplateGlyphShape shape = shapeOf(index);
        EXPECT_EQ(shape.depth, 0.25) << index;
        EXPECT_EQ(shape.bevelType, 1) << index;
        EXPECT_EQ(shape.bevelDepth, flat.bevelDepth) << index << ": what the font did not change stays";
    }
    CDispatchObject& reread = Keep(TextGet(*m_text, "Font"));
    EXPECT_EQ(TextGet(reread, "CharacterDepth").Real(), 0.25) << "a copy of the template's font carries it";
    EXPECT_EQ(TextGet(reread, "BevelType").Int64(), 1);

    // New text takes the template's extrusion.
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("EF GH"))), S_OK);
    EXPECT_EQ(shapeOf(4).depth, 0.25);

    // The selection's font: only the selected glyphs; a depth the glyphs
    // cannot take is left out.
    CDispatchObject& part = Keep(new CSelectionProxy(3, 5));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&part)), S_OK);
    CDispatchObject& deeper = Keep(TextGet(*m_text, "SelectionFont"));
    TextPut(deeper, "CharacterDepth", Variant::FromR8(0.5));
    TextPut(deeper, "BevelDepth", Variant::FromR8(0.125));
    ASSERT_EQ(TextPut(*m_text, "SelectionFont", DispatchValue(&deeper)), S_OK);
    EXPECT_EQ(shapeOf(0).depth, 0.25);
    EXPECT_EQ(shapeOf(3).depth, 0.5);
    EXPECT_EQ(shapeOf(4).bevelDepth, 0.125f);
    EXPECT_EQ(m_template->GetExtrusion().depth, 0.25) << "a part of the text leaves the template's own";
    TextPut(deeper, "CharacterDepth", Variant::FromR8(-1.0));
    ASSERT_EQ(TextPut(*m_text, "SelectionFont", DispatchValue(&deeper)), S_OK);
    EXPECT_EQ(shapeOf(3).depth, 0.5);
}

TEST_F(Template3DTexts, AGoneTemplateIsAnInvalidItem)
{
    m_scene.RemoveNode(m_node, true, false);
    TextMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    for (const char* member : {"Text", "Selection", "Font"}) {
        DispatchError error;
        Variant result;
        EXPECT_EQ(m_text->InvokeByName(QString::fromLatin1(member), DISPATCH_PROPERTYGET, {}, &result, &error),
                  DISP_E_EXCEPTION)
            << member;
        EXPECT_EQ(error.code, eorvErrInvalidItem) << member;
    }
}


// The glyph of character `index` of a template.
CCharacterPrimitive* GlyphOf(C3DTemplate& text, int32_t index)
{
    CRichTextPara* para = text.GetPara();
    const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
    return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive()) : nullptr;
}

std::vector<C3DEdgeBorder*> EdgesOf(const C3DTemplate& text)
{
    std::vector<C3DEdgeBorder*> edges;
    for (int32_t i = 0; i < text.GetEffectCount(); ++i) {
        if (auto* edge = dynamic_cast<C3DEdgeBorder*>(text.GetEffectAt(i)))
            edges.push_back(edge);
    }
    return edges;
}

// A GL context for what the textures and the edge effects make.
class Template3DTextsOnGL : public Template3DTexts
{
protected:
    bool StartGL()
    {
        if (!EglContext::Root())
            return false;
        CDualGL::Register();
        SetCurrentContextType(ContextTypeWin);
        std::string error;
        m_context = EglContext::Create(64, 64, {}, &error);
        if (!m_context || !m_context->MakeCurrent())
            return false;
        m_tables = std::make_unique<CGlewContext>();
        return m_tables->MakeCurrent(true);
    }
    void TearDown() override
    {
        Template3DTexts::TearDown();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        if (m_context)
            m_context->DoneCurrent();
        SetCurrentContextType(0);
    }
    std::unique_ptr<EglContext> m_context;
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(Template3DTextsOnGL, TheSelectionsFontTakesItsTexturesAndEdgeEffectsToAnotherTemplate)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_TRUE(StartGL());
    ASSERT_TRUE(m_node->ResizeTransformation(100.0f, 0, 0));
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("AB"))), S_OK);
    orvia::test::TempDir dir;
    Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.SetPixelRGBA(x, y, 0x20C040FFu);
    const QString brick = QString::fromStdString(dir.file("brick.png"));
    ASSERT_TRUE(WritePng(brick.toStdString(), image));
    for (int32_t index = 0; index < 2; ++index)
        ASSERT_EQ(GlyphOf(*m_template, index)->AssignTexture(0, brick, nullptr, 0, 0, 0, nullptr, false), 1);

    // The source's edge: soft (Steps 2), its Strength keyed at frame 10 with
    // an ease of 7 frames, enabled in its transformation.
    auto made = std::make_unique<C3DEdgeBorder>(m_template);
    C3DEdgeBorder& source = *made;
    ASSERT_GE(m_template->InsertObjectEffect(std::move(made), -1), 0);
    source.CreateDefaultKeys(true);
    source.SetSteps(2);
    const QString transformation = m_node->GetTransformationName();
    const int32_t sourceStrength = source.GetFirstAttribute() + edge::kStrengthIndex;
    source.SetKey(edge::kStrengthIndex, 10, 1.5, transformation, interp::EaseIn);
    ASSERT_TRUE(m_node->SetKeyParams(10, sourceStrength, 7, interp::EaseIn, false, nullptr));

    CDispatchObject& whole = Keep(new CSelectionProxy(0, 2));
    ASSERT_EQ(TextPut(*m_text, "Selection", DispatchValue(&whole)), S_OK);
    CDispatchObject& look = Keep(TextGet(*m_text, "SelectionFont"));

    // Another template, with an edge of its own, takes the look.
    auto* other = new C3DTemplate;
    auto* otherNode = new CNode(other, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(otherNode, nullptr, -1, true), 0);
    ASSERT_TRUE(otherNode->ResizeTransformation(100.0f, 0, 0));
    other->SetWorldPerPixel(0.002);
    other->ApplyDefaultFont(Font(400));
    auto* otherText = new C3DTemplateTextProxy(other);
    m_made.push_back(otherText);
    ASSERT_EQ(TextPut(*otherText, "Text", Variant::FromString(QStringLiteral("CD"))), S_OK);
    other->InsertObjectEffect(std::make_unique<C3DEdgeBorder>(other), -1);
    other->InsertObjectEffect(std::make_unique<C3DEdgeBorder>(other), -1);
    ASSERT_EQ(TextPut(*otherText, "Selection", DispatchValue(&whole)), S_OK);
    ASSERT_EQ(TextPut(*otherText, "SelectionFont", DispatchValue(&look)), S_OK);

    for (int32_t index = 0; index < 2; ++index) {
        int32_t kind = -1;
        QString file;
        ASSERT_TRUE(GlyphOf(*other, index)->GetSurfaceInt(14, 1, 0, &kind)) << index;
        EXPECT_EQ(kind, 1) << "a picture file on the face of " << index;
        ASSERT_TRUE(GlyphOf(*other, index)->GetSurfaceStringW(22, 1, 0, &file));
        EXPECT_EQ(file, brick);
    }
    const std::vector<C3DEdgeBorder*> edges = EdgesOf(*other);
    ASSERT_EQ(edges.size(), 1u) << "the template's own edges gave way";
    C3DEdgeBorder& taken = *edges[0];
    EXPECT_EQ(taken.GetSteps(), 2);
    const int32_t strength = taken.GetFirstAttribute() + edge::kStrengthIndex;
    double value = 0.0;
    int32_t interpolation = -2;
    ASSERT_TRUE(otherNode->GetKey(strength, 10, &value, &interpolation, nullptr));
    EXPECT_EQ(value, 1.5);
    int32_t ease = -1;
    int32_t kind = -2;
    int32_t previous = -2;
    ASSERT_TRUE(otherNode->GetKeyParams(10, strength, &ease, &kind, &previous, nullptr));
    EXPECT_EQ(ease, 7) << "the source key's ease length came over";
    EXPECT_EQ(kind, interp::EaseIn);
    EXPECT_EQ(otherNode->GetTransformation()->GetKeyTrack(strength)->GetKeyCount(), 2u)
        << "the source's keys only: frames 0 and 10";
    taken.LoadParameters(0);
    EXPECT_TRUE(taken.IsEnabled());

    // A font without borders leaves the edges; the look of a template
    // without edges takes them away.
    CDispatchObject& plain = Keep(new C3DFontProxy(CFontRecords::Copy3D(Font(400), C3DFontEffects())));
    ASSERT_EQ(TextPut(*otherText, "SelectionFont", DispatchValue(&plain)), S_OK);
    EXPECT_EQ(EdgesOf(*other).size(), 1u);
    int32_t none = -1;
    EXPECT_TRUE(GlyphOf(*other, 0)->GetSurfaceInt(14, 1, 0, &none));
    EXPECT_EQ(none, 0) << "a record without a face texture takes it away";
    m_template->RemoveEdgeEffects();
    CDispatchObject& bare = Keep(TextGet(*m_text, "SelectionFont"));
    ASSERT_EQ(TextPut(*otherText, "SelectionFont", DispatchValue(&bare)), S_OK);
    EXPECT_TRUE(EdgesOf(*other).empty());

    // A font given borders by number brings edges keyed at their defaults.
    ASSERT_EQ(TextPut(plain, "BorderCount", Variant::FromI4(1)), S_OK);
    ASSERT_EQ(TextPut(*otherText, "SelectionFont", DispatchValue(&plain)), S_OK);
    ASSERT_EQ(EdgesOf(*other).size(), 1u);
    C3DEdgeBorder& counted = *EdgesOf(*other)[0];
    counted.LoadParameters(0);
    EXPECT_FLOAT_EQ(counted.GetSoftness(), 5.0f);
    EXPECT_FLOAT_EQ(counted.GetScale(0), 1.0f);
}

// A template with more edge effects than an edge list holds hands out the
// first of them with its font, and nothing is refused on the way.
TEST_F(Template3DTextsOnGL, AFontCarriesAtMostTheEdgesAnEdgeListHolds)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_TRUE(StartGL());
    ASSERT_TRUE(m_node->ResizeTransformation(100.0f, 0, 0));
    ASSERT_EQ(TextPut(*m_text, "Text", Variant::FromString(QStringLiteral("AB"))), S_OK);
    for (int32_t i = 0; i <= CEdgeParamStore::kMostEdges; ++i)
        ASSERT_GE(m_template->InsertObjectEffect(std::make_unique<C3DEdgeBorder>(m_template), -1), 0);
    CDispatchObject& look = Keep(TextGet(*m_text, "SelectionFont"));
    EXPECT_EQ(TextGet(look, "BorderCount").Int64(), CEdgeParamStore::kMostEdges);
}

} // namespace
