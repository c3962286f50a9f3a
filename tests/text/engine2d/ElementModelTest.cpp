// The element model as the engine's calls build it: rows, characters with
// their font and effect pairs, embedded objects, templates and text regions.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using orvia::test::EffectsOf;
using orvia::test::FontOf;
using orvia::test::MakeWindow;
using orvia::test::RowTexts;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

class Engine2DElementModel : public ::testing::Test
{
protected:
    void SetUp() override { window = MakeWindow(); }

    // Two rows: "Big red" in 40-pixel DejaVu Sans, then "small blue" in
    // 20-pixel Liberation Serif, half transparent.
    void TypeTwoRows()
    {
        window->SetFontEffectData(FontOf("DejaVu Sans", 40), EffectsOf(kRed));
        ASSERT_EQ(window->DLObject().AddWideText(QStringLiteral("Big red\r")), 0);
        window->SetFontEffectData(FontOf("Liberation Serif", 20), EffectsOf(kBlue, 128));
        ASSERT_EQ(window->DLObject().AddWideText(QStringLiteral("small blue")), 0);
    }

    std::unique_ptr<CPelmar2dCGWnd> window;
};

TEST_F(Engine2DElementModel, TwoRowsOfMixedFontsAndColoursReadBack)
{
    TypeTwoRows();
    CMyDisplayData& data = window->DisplayData();
    EXPECT_EQ(RowTexts(*window), (std::vector<QString>{"Big red", "small blue"}));
    ASSERT_EQ(data.GetRowCount(), 2);
    ASSERT_EQ(data.ElementList().GetCount(), 17);

    const CMyElementRow* first = data.RowAt(0);
    const CMyElementRow* second = data.RowAt(1);
    std::set<uint16_t> fontIds;
    for (const auto& e : data.ElementList().Elements()) {
        ASSERT_EQ(e->Kind(), orvia::engine2d::kElementCharacter);
        const auto* c = static_cast<const CMyCharObj*>(e.get());
        LOGFONTA font;
        EFFPAR effects;
        ASSERT_TRUE(data.GetFontEffect(c, &font, &effects));
        const bool onFirst = c->Line() == static_cast<int16_t>(first->Key());
        EXPECT_EQ(orvia::engine2d::FaceNameOf(font), onFirst ? "DejaVu Sans" : "Liberation Serif");
        EXPECT_EQ(font.lfHeight, onFirst ? -40 : -20);
        EXPECT_EQ(effects.FaceColorWithAlpha(), onFirst ? 0xFF0000FFu : orvia::engine2d::ColorWithAlpha(kBlue, 128))
            << c->Name();
        fontIds.insert(c->CALFontID());
        // Characters sit on their row's baseline.
        const CMyElementRow* row = onFirst ? first : second;
        EXPECT_EQ(c->GetY() + c->GetMetrics().ascent, row->GetBaseLineY());
        EXPECT_EQ(c->IsSpace(), c->Code() == U' ');
        EXPECT_EQ(c->FontCacheID() < 0, c->IsSpace());
    }
    EXPECT_EQ(fontIds.size(), 2u);
    EXPECT_EQ(data.EffectMap().GetCount(), 2);
    // The big row is taller and comes first; characters advance left to right.
    EXPECT_GT(first->Height(), second->Height());
    EXPECT_EQ(second->Top(), first->Top() + first->Height());
    std::vector<CMyElementObj*> big;
    first->ElementsOnRow(big, data.ElementList());
    for (size_t i = 1; i < big.size(); ++i)
        EXPECT_TRUE(static_cast<CMyCharObj*>(big[i])->IsNextTo(static_cast<CMyCharObj*>(big[i - 1]))) << i;
}

TEST_F(Engine2DElementModel, SelectionTakesTheCurrentFontAndEffects)
{
    TypeTwoRows();
    CPelmar2dCGDLObject& dl = window->DLObject();
    dl.CtrlHomeCursor();
    dl.CursorLeftRight(3, true);   // "Big"
    ASSERT_EQ(dl.SelectedText(), "Big");
    window->SetFontEffectData(FontOf("DejaVu Sans", 40, true), EffectsOf(0x00FF00));
    LOGFONTA font;
    EFFPAR effects;
    CMyDisplayData& data = window->DisplayData();
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(0), &font, &effects));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(effects.faceColor, 0x00FF00u);
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(3), &font, &effects));   // the space stays red
    EXPECT_EQ(effects.faceColor, kRed);
    EXPECT_EQ(data.EffectMap().GetCount(), 3);
}

TEST_F(Engine2DElementModel, JustificationPlacesRows)
{
    struct Case
    {
        int32_t justify;
        int32_t (*expectedLeft)(const CMyElementRow&, int32_t width);
    };
    const Case cases[] = {
        {orvia::engine2d::kJustifyLeft, [](const CMyElementRow&, int32_t) { return 0; }},
        {orvia::engine2d::kJustifyCentre,
         [](const CMyElementRow& r, int32_t w) { return static_cast<int32_t>(std::floor((w - r.TextWidth()) / 2)); }},
        {orvia::engine2d::kJustifyRight,
         [](const CMyElementRow& r, int32_t w) { return static_cast<int32_t>(std::floor(w - r.TextWidth())); }},
    };
    window->DLObject().AddWideText(QStringLiteral("Centre me"));
    for (const Case& c : cases) {
        ASSERT_TRUE(window->DLObject().RowJustifyOneShot(c.justify));
        const CMyElementRow* row = window->DisplayData().RowAt(0);
        EXPECT_EQ(row->GetRowStartPos().x, c.expectedLeft(*row, 640)) << c.justify;
        EXPECT_EQ(window->DisplayData().ElementList().At(0)->GetX(), row->GetRowStartPos().x);
    }
}

TEST_F(Engine2DElementModel, WordWrapBreaksAtTheLastSpace)
{
    window->Resize({0, 0, 200, 400});
    CPelmar2dCGWnd::M_bWordWrap = true;
    window->SetFontEffectData(FontOf("DejaVu Sans", 20), EffectsOf(kRed));
    window->DLObject().AddWideText(QStringLiteral("one two three four five six seven"));
    CPelmar2dCGWnd::M_bWordWrap = false;
    const std::vector<QString> rows = RowTexts(*window);
    ASSERT_GT(rows.size(), 1u);
    QString joined;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row ends inside the window, but for the space it broke at.
        const QString text = rows[i];
        EXPECT_FALSE(text.startsWith(' ')) << text.toStdString();
        const float spaceWidth = text.endsWith(' ') ? 20.0f : 0.0f;
        EXPECT_LE(window->DisplayData().RowAt(static_cast<int32_t>(i))->TextWidth(), 200.0f + spaceWidth) << i;
        joined += text;
    }
    EXPECT_EQ(joined, "one two three four five six seven");
}

TEST_F(Engine2DElementModel, EmbeddedObjectsShareTheirMapEntry)
{
    CPelmar2dCGDLObject& dl = window->DLObject();
    dl.AddWideText(QStringLiteral("a"));
    auto* image = reinterpret_cast<CPrimitive*>(uintptr_t{0x1000});
    const uint16_t key = dl.AddBmp(orvia::engine2d::kElementImage, image, 64, 32);
    EXPECT_EQ(key, 2);   // the counter hands out 2 first
    CMyDisplayData& data = window->DisplayData();
    ASSERT_EQ(data.ElementList().GetCount(), 2);
    const CMyElementObj* e = data.ElementList().At(1);
    EXPECT_TRUE(e->IsImage());
    EXPECT_EQ(e->Key(), key);
    EXPECT_EQ(e->Width(), 64);
    EXPECT_EQ(e->GetY() + e->Height(), data.RowAt(0)->GetBaseLineY());
    EXPECT_EQ(data.EmbeddedMap().Lookup(key)->Value(), image);
    EXPECT_EQ(data.EmbeddedMap().RefCount(key), 1);
    EXPECT_EQ(dl.AddBmp(5, image, 1, 1), 0xFFFF);   // not an embedded kind
    // Deleting the element lowers the count; the payload stays for the program.
    ASSERT_TRUE(dl.DeleteElement(const_cast<CMyElementObj*>(e)));
    EXPECT_EQ(data.EmbeddedMap().RefCount(key), 0);
    EXPECT_EQ(data.EmbeddedMap().Lookup(key)->Value(), image);
}

TEST_F(Engine2DElementModel, TemplatesAreTextRegions)
{
    CPelmar2dCGDLObject& dl = window->DLObject();
    dl.AddWideText(QStringLiteral("free"));
    tagTemplate0 name;
    name.placement = {10, 100, 310, 160};
    name.number = 1;
    name.name = QStringLiteral("Name");
    name.text = QStringLiteral("Jane Doe");
    tagTemplate0 title = name;
    title.placement = {10, 160, 310, 220};
    title.number = 2;
    title.name = QStringLiteral("Title");
    title.text = QStringLiteral("Anchor\rNight desk");
    CLegacy2DElement* first = dl.AddLegacy2D(&name);
    CLegacy2DElement* second = dl.AddLegacy2D(&title);
    ASSERT_TRUE(first && second);

    CMyDisplayData& data = window->DisplayData();
    const CMyElementOL& list = data.ElementList();
    EXPECT_EQ(list.GetNumberOfTextRegions(), 3);
    EXPECT_EQ(list.Get2DElementForTemplate(1), first);
    EXPECT_EQ(list.GetTextRegionPtr(2), second->RowBased());
    EXPECT_EQ(list.GetTextRegionPtr(0), nullptr);
    EXPECT_EQ(list.GetTextRegionPtr(3), nullptr);
    EXPECT_EQ(data.GetLegacyPtr(QStringLiteral("title")), second->RowBased());
    EXPECT_EQ(data.GetLegacyPtrByNumber(1), first->RowBased());
    EXPECT_EQ(data.GetNextLegacyPtr(first->RowBased()), second->RowBased());
    EXPECT_EQ(data.TemplateIndex(second->RowBased()), 1);
    EXPECT_EQ(second->RowBased()->GetUnicodeText(true, 13), QStringLiteral("Anchor\rNight desk"));
    EXPECT_EQ(second->RowBased()->RowCount(), 2);
    EXPECT_TRUE(dl.InTemplate());
    EXPECT_EQ(dl.ActiveTemplate(), second->RowBased());
    // The template's characters lie inside its placement; the free text stays.
    const orvia::engine2d::Rect32 box = first->RowBased()->BoundingBox();
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 100);
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"free"});
    // Typing goes into the active template.
    dl.HandleChar(U'!');
    EXPECT_EQ(second->RowBased()->GetUnicodeText(true, 13), QStringLiteral("!Anchor\rNight desk"));
    dl.InTemplate(false);
    dl.CtrlEndCursor();
    dl.HandleChar(U'!');
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"free!"});
}

TEST_F(Engine2DElementModel, SizeToFitSqueezesLongTemplateRows)
{
    tagTemplate0 settings;
    settings.placement = {0, 0, 100, 50};
    settings.sizeToFit = 1;
    settings.font = FontOf("DejaVu Sans", 30);
    settings.text = QStringLiteral("A far too long line");
    CLegacy2DElement* e = window->DLObject().AddLegacy2D(&settings);
    const CLegacyRow* row = e->RowBased()->GetRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_LT(row->GetScalingValue(), 1.0);
    EXPECT_NEAR(row->TextWidth() * row->GetScalingValue(), 100.0, 1.0);
    EXPECT_LE(e->RowBased()->BoundingBox().right, 102);
}

TEST_F(Engine2DElementModel, AutoFollowPlacesATemplateAfterThePrevious)
{
    tagTemplate0 a;
    a.placement = {0, 0, 300, 40};
    a.text = QStringLiteral("Score");
    tagTemplate0 b = a;
    b.placement = {400, 0, 500, 40};
    b.text = QStringLiteral("12");
    b.autoFollow = 1;
    b.autoFollowSpacing = 8;
    CLegacy2DElement* first = window->DLObject().AddLegacy2D(&a);
    CLegacy2DElement* second = window->DLObject().AddLegacy2D(&b);
    ASSERT_TRUE(window->CheckAutoFollow(second->RowBased()));
    EXPECT_EQ(second->GetX(), first->RowBased()->BoundingBox().right + 8);
}

} // namespace
