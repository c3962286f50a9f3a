// Window commands: template fields (numbering, stepping, settings, turning
// them into free text, alignment), squeezing, tabs, backgrounds and the
// view transform.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;
using orvia::test::RowTexts;
using Rows = std::vector<QString>;

// The undo code the conversion's record carries (the caller's command id).
constexpr int32_t kFreeFormUndoCode = 1;

class Engine2DWindowCommands : public ::testing::Test
{
protected:
    CLegacyRowBased* AddField(const char* text, orvia::engine2d::Rect32 placement)
    {
        tagTemplate0 settings;
        settings.placement = placement;
        settings.text = QString::fromLatin1(text);
        return window->DLObject().AddLegacy2D(&settings)->RowBased();
    }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DWindowCommands, TemplateFieldsAreNumberedSteppedAndUpdated)
{
    CLegacyRowBased* a = AddField("first", {0, 0, 200, 40});
    CLegacyRowBased* b = AddField("second", {0, 50, 200, 90});
    EXPECT_EQ(window->RenumberTemplate(10), 12);
    EXPECT_EQ(a->Number(), 10);
    EXPECT_EQ(b->Number(), 11);
    EXPECT_EQ(window->GetLegacyPtr(), b);
    EXPECT_EQ(window->NextLegacyFld(), a);   // wraps to the first
    EXPECT_EQ(window->NextLegacyFld(), b);

    tagTemplate0 settings;
    ASSERT_TRUE(window->GetLegacyData(&settings));
    EXPECT_EQ(settings.text, QStringLiteral("second"));
    EXPECT_EQ(settings.placement, (orvia::engine2d::Rect32{0, 50, 200, 90}));
    settings.justification = orvia::engine2d::kJustifyRight;
    settings.allCaps = 1;
    settings.placement = {10, 60, 210, 100};
    const QString text = QStringLiteral("new");
    ASSERT_TRUE(window->UpdateLegacy2D(b, settings, &text));
    EXPECT_EQ(b->GetUnicodeText(true, 13), QStringLiteral("NEW"));
    EXPECT_EQ(b->Element()->GetX(), 10);
    EXPECT_NEAR(b->BoundingBox().right, 210, 3);
    ASSERT_TRUE(window->DLObject().Undo());
    EXPECT_EQ(window->DisplayData().GetLegacyPtrByNumber(11)->GetUnicodeText(true, 13), QStringLiteral("second"));
}

TEST_F(Engine2DWindowCommands, TemplatesBecomeFreeText)
{
    window->DLObject().AddWideText(QStringLiteral("free"));
    AddField("one\rtwo", {0, 100, 200, 160});
    AddField("three", {0, 170, 200, 200});
    ASSERT_TRUE(window->ConvertTemplatesToFreeForm(kFreeFormUndoCode));
    EXPECT_EQ(window->DisplayData().ElementList().GetNumberOfTextRegions(), 1);
    EXPECT_EQ(RowTexts(*window), (Rows{"free", "one", "two", "three"}));
    ASSERT_TRUE(window->DLObject().Undo());
    EXPECT_EQ(window->DisplayData().ElementList().GetNumberOfTextRegions(), 3);
    EXPECT_FALSE(MakeWindow()->ConvertTemplatesToFreeForm(kFreeFormUndoCode));
}

TEST_F(Engine2DWindowCommands, SelectedTemplatesAlign)
{
    CLegacyRowBased* a = AddField("a", {10, 0, 110, 40});
    CLegacyRowBased* b = AddField("b", {40, 50, 100, 90});
    CPelmar2dCGDLObject& dl = window->DLObject();
    EXPECT_FALSE(dl.AlignTemplatesLeft());   // nothing selected
    dl.SelectTemplate(a, false);
    dl.SelectTemplate(b, true);
    dl.SetNextLegacyFld(a);
    struct Case
    {
        bool (CPelmar2dCGDLObject::*align)();
        int32_t orvia::engine2d::Rect32::*edge;
    };
    const Case cases[] = {
        {&CPelmar2dCGDLObject::AlignTemplatesLeft, &orvia::engine2d::Rect32::left},
        {&CPelmar2dCGDLObject::AlignTemplatesRight, &orvia::engine2d::Rect32::right},
        {&CPelmar2dCGDLObject::AlignTemplatesTop, &orvia::engine2d::Rect32::top},
        {&CPelmar2dCGDLObject::AlignTemplatesBottom, &orvia::engine2d::Rect32::bottom},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE((dl.*c.align)());
        EXPECT_EQ(b->Element()->GetRect().*c.edge, a->Element()->GetRect().*c.edge);
    }
    ASSERT_TRUE(dl.ResizeTemplatesWidth());
    EXPECT_EQ(b->Element()->Width(), a->Element()->Width());
}

TEST_F(Engine2DWindowCommands, DefaultFontGoesToAllText)
{
    window->DLObject().AddWideText(QStringLiteral("ab"));
    AddField("cd", {0, 100, 200, 140});
    window->DLObject().InTemplate(false);
    window->SetFontEffectData(FontOf("Liberation Serif", 33), orvia::test::EffectsOf(0x00FFFF));
    window->SetAllTextWithDefaultColorFont();
    CMyDisplayData& data = window->DisplayData();
    LOGFONTA font;
    EFFPAR effects;
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(1), &font, &effects));
    EXPECT_EQ(font.lfHeight, -33);
    EXPECT_EQ(effects.faceColor, 0x00FFFFu);
    CMyCharObj* c = nullptr;
    ASSERT_TRUE(data.ElementList().GetTextRegionPtr(1)->GetCharacter(1, &c, &font, &effects, nullptr));
    EXPECT_EQ(c->Code(), U'd');
    EXPECT_EQ(font.lfHeight, -33);
    EXPECT_EQ(data.EffectMap().GetCount(), 1);
}

// The end of a field's font change: the free text and the field take the
// field's pair, another field and the current font stay, one undo record.
TEST_F(Engine2DWindowCommands, TheFieldsFontGoesToTheWindowsTextInOneUndoStep)
{
    window->SetFontEffectData(FontOf("Liberation Sans", 20), orvia::test::EffectsOf(0x0000FF));
    window->DLObject().AddWideText(QStringLiteral("ab"));
    CLegacyRowBased* other = AddField("other", {0, 50, 200, 90});
    CLegacyRowBased* field = AddField("cd", {0, 100, 200, 140});
    tagTemplate0 settings;
    ASSERT_TRUE(window->GetLegacyData(&settings));
    settings.font = FontOf("Liberation Serif", 33);
    settings.effects = orvia::test::EffectsOf(0x00FFFF);
    ASSERT_TRUE(window->UpdateLegacy2D(field, settings));
    const int32_t otherHeight = other->Font().lfHeight;
    ASSERT_NE(otherHeight, -33);

    ASSERT_TRUE(window->SetAllTextWithFieldColorFont(field));
    CMyDisplayData& data = window->DisplayData();
    LOGFONTA font;
    EFFPAR effects;
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(1), &font, &effects));
    EXPECT_EQ(font.lfHeight, -33) << "the free text takes the field's font";
    EXPECT_EQ(effects.faceColor, 0x00FFFFu);
    CMyCharObj* c = nullptr;
    ASSERT_TRUE(field->GetCharacter(1, &c, &font, &effects, nullptr));
    EXPECT_EQ(c->Code(), U'd');
    EXPECT_EQ(font.lfHeight, -33);
    ASSERT_TRUE(other->GetCharacter(0, &c, &font, &effects, nullptr));
    EXPECT_EQ(font.lfHeight, otherHeight) << "another field keeps its own font";
    EXPECT_EQ(window->DefaultFont().lfHeight, -20) << "the current font stays";

    ASSERT_TRUE(window->DLObject().Undo());
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(1), &font, &effects));
    EXPECT_EQ(font.lfHeight, -20) << "one undo takes the reset back";
    EXPECT_FALSE(window->SetAllTextWithFieldColorFont(nullptr));
    EXPECT_FALSE(window->SetAllTextWithFieldColorFont(MakeWindow()->DLObject().AddLegacy2D(&settings)->RowBased()));
}

TEST_F(Engine2DWindowCommands, SqueezeAndExpandChangeTheAspect)
{
    window->DLObject().AddWideText(QStringLiteral("wide word"));
    const float before = window->DisplayData().RowAt(0)->TextWidth();
    ASSERT_TRUE(window->SqueezeRow());
    EXPECT_LT(window->DisplayData().RowAt(0)->TextWidth(), before);
    ASSERT_TRUE(window->ExpandRow());
    ASSERT_TRUE(window->DLObject().Undo());
    ASSERT_TRUE(window->DLObject().Undo());
    EXPECT_FLOAT_EQ(window->DisplayData().RowAt(0)->TextWidth(), before);
    window->DLObject().EndCursor();
    ASSERT_TRUE(window->SqueezeWordLeft());   // "word"
    LOGFONTA font;
    EFFPAR first, last;
    const CMyElementOL& list = window->DisplayData().ElementList();
    window->DisplayData().GetFontEffect(list.At(0), &font, &first);
    window->DisplayData().GetFontEffect(list.At(8), &font, &last);
    EXPECT_EQ(first.aspect, 1.0);
    EXPECT_DOUBLE_EQ(last.aspect, 0.95);
}

TEST_F(Engine2DWindowCommands, TabStopsMoveTheCaretAndAlign)
{
    window->DLObject().AddWideText(QStringLiteral("a\tb"));
    CMyElementRow* row = window->DisplayData().RowAt(0);
    // The tab character reaches the default stop.
    const CMyElementObj* b = window->DisplayData().ElementList().At(2);
    EXPECT_EQ(b->GetX() - row->GetRowStartPos().x, CMyDisplayData::kDefaultTabSpacing);
    ASSERT_TRUE(row->AddTab(100));
    ASSERT_TRUE(window->SetAlike(0, -1, 120));
    EXPECT_EQ(row->GetTabXPos(0), 120);
    EXPECT_EQ(window->DisplayData().ElementList().At(2)->GetX() - row->GetRowStartPos().x, 120);
    window->DLObject().HomeCursor();
    ASSERT_TRUE(window->OnRowTab());
    EXPECT_EQ(window->GetRowTab(), 0);
    EXPECT_EQ(window->DLObject().Caret().column, 2);
    EXPECT_EQ(window->SelectRowTab({}, true), 1);   // the number of the first tab
}

TEST_F(Engine2DWindowCommands, BackgroundModesFollowTheObjects)
{
    auto* ramp = reinterpret_cast<CPrimitive*>(uintptr_t{0x10});
    auto* image = reinterpret_cast<CPrimitive*>(uintptr_t{0x20});
    struct Step
    {
        CPrimitive* object;
        int32_t type;
        bool setObject;
        int32_t mode;
    };
    const Step steps[] = {
        {ramp, 3, true, 3},
        {image, 0, false, 4},
        {nullptr, 0, false, 3},   // the image goes: the object is still there
        {nullptr, 0, true, 0},
    };
    for (const Step& s : steps) {
        if (s.setObject)
            window->SetBackground(s.object, s.type);
        else
            window->SetBKG(s.object);
        EXPECT_EQ(window->BackgroundMode(), s.mode);
    }
}

TEST_F(Engine2DWindowCommands, ViewTransformConvertsBothWays)
{
    window->SetViewTransform(2.0, 0.5, {100, 40});
    window->SetScrollPositions(10, 20);
    orvia::engine2d::Point32 p{30, 60};
    window->MyClientToScreen(p);
    EXPECT_EQ(p, (orvia::engine2d::Point32{140, 60}));
    window->MyScreenToClient(p);
    EXPECT_EQ(p, (orvia::engine2d::Point32{30, 60}));
    EXPECT_TRUE(window->OnSetCursor({140, 60}));
    EXPECT_FALSE(window->OnSetCursor({0, 0}));
}

} // namespace
