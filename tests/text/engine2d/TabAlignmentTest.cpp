// Row tab stops with a justification: the text after a tab aligns on its
// stop; the row-tab dialog's record is edited in place and applied with
// AlignOnRowTab; records with such stops are stored as version 2 and read
// back, and records without them stay version 1.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyCharObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;

class Engine2DTabAlignment : public ::testing::Test
{
public:
    void SetUp() override
    {
        window->SetFontEffectData(FontOf("DejaVu Sans", 30), EFFPAR());
        window->DLObject().SetWideText(QStringLiteral("a\t12.5%"));
        row = window->DisplayData().RowAt(0);
        ASSERT_TRUE(row->AddTab(300));
    }

    CMyCharObj* Char(int32_t index)
    {
        return static_cast<CMyCharObj*>(window->DisplayData().ElementList().At(index));
    }
    // x from the row start.
    float X(int32_t index) { return static_cast<float>(Char(index)->GetX() - row->GetRowStartPos().x); }
    float Right(int32_t index) { return X(index) + Char(index)->Advance(); }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
    CMyElementRow* row = nullptr;
};

TEST_F(Engine2DTabAlignment, TextAfterATabAlignsOnItsStop)
{
    // Elements: 0 'a', 1 tab, 2 '1', 3 '2', 4 '.', 5 '5', 6 '%'.
    struct Case
    {
        int32_t justification;
        std::function<float(Engine2DTabAlignment&)> aligned;   // the point that sits on the stop
    };
    const Case cases[] = {
        {CRowTab::kTabNone, [](Engine2DTabAlignment& t) { return t.X(2); }},
        {CRowTab::kTabLeft, [](Engine2DTabAlignment& t) { return t.X(2); }},
        {CRowTab::kTabRight, [](Engine2DTabAlignment& t) { return t.Right(6); }},
        {CRowTab::kTabCentre, [](Engine2DTabAlignment& t) { return (t.X(2) + t.Right(6)) / 2.0f; }},
        {CRowTab::kTabDecimal, [](Engine2DTabAlignment& t) { return t.X(4); }},
        {CRowTab::kTabNumeric, [](Engine2DTabAlignment& t) { return t.Right(5); }},
    };
    for (const Case& c : cases) {
        row->GetTab(0)->justification = c.justification;
        ASSERT_TRUE(window->DLObject().AlignOnRowTab(0, row, 1));
        EXPECT_NEAR(c.aligned(*this), 300.0f, 1.5f) << c.justification;
    }
    // A segment wider than the room before the stop starts at the pen.
    row->GetTab(0)->justification = CRowTab::kTabRight;
    row->GetTab(0)->x = 20;
    ASSERT_TRUE(window->DLObject().AlignOnRowTab(0, row, 1));
    EXPECT_NEAR(X(2), Right(0), 1.0f);
}

TEST_F(Engine2DTabAlignment, EditedRecordsAreReorderedAndTheSelectionFollows)
{
    ASSERT_TRUE(row->AddTab(400));
    window->DLObject().HomeCursor();
    EXPECT_EQ(window->SelectRowTab({}, true), 1);
    CRowTab* record = window->GetRowTabRecord();
    ASSERT_NE(record, nullptr);
    record->x = 500;                        // the dialog moves the first stop past the second
    record->justification = CRowTab::kTabRight;
    ASSERT_TRUE(window->AlignOnRowTab(window->GetRowTab(), nullptr, 1));
    EXPECT_EQ(window->GetRowTab(), 1);
    EXPECT_EQ(row->GetTabXPos(0), 400);
    EXPECT_EQ(row->GetTab(1)->justification, CRowTab::kTabRight);
    // A stop moved onto another replaces it; out-of-range values come back into range.
    row->GetTab(0)->x = 500;
    row->GetTab(0)->justification = 99;
    int32_t index = -2;
    ASSERT_TRUE(window->DLObject().AlignOnRowTab(0, row, 1, &index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(row->GetNumberOfTabs(), 1);
    EXPECT_EQ(row->GetTab(0)->justification, CRowTab::kTabNone);
    EXPECT_FALSE(window->DLObject().AlignOnRowTab(5, row, 1));
    // SetAlike moves the stop and keeps the rest of its record.
    row->GetTab(0)->justification = CRowTab::kTabDecimal;
    ASSERT_TRUE(window->SetAlike(0, -1, 250));
    EXPECT_EQ(row->GetTab(0)->x, 250);
    EXPECT_EQ(row->GetTab(0)->justification, CRowTab::kTabDecimal);
}

TEST_F(Engine2DTabAlignment, TabRecordsNeedVersionTwoOnlyWhenTheyCarryMore)
{
    uint32_t version = 0;
    std::vector<uint8_t> bytes = orvia::test::StoreWindow(*window);
    std::memcpy(&version, &bytes[4], 4);
    EXPECT_EQ(version, 1u);

    CRowTab* tab = row->GetTab(0);
    tab->justification = CRowTab::kTabDecimal;
    tab->column = 7;
    tab->autoErase = 1;
    bytes = orvia::test::StoreWindow(*window);
    std::memcpy(&version, &bytes[4], 4);
    EXPECT_EQ(version, 2u);
    auto loaded = MakeWindow();
    orvia::test::LoadWindow(*loaded, bytes);
    const CRowTab* back = loaded->DisplayData().RowAt(0)->GetTab(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, *tab);
    EXPECT_EQ(orvia::test::StoreWindow(*loaded), bytes);
    // Undo keeps the records too.
    loaded->DLObject().HandleChar(U'x');
    ASSERT_TRUE(loaded->DLObject().Undo());
    EXPECT_EQ(*loaded->DisplayData().RowAt(0)->GetTab(0), *tab);
}

} // namespace
