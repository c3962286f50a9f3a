// The six rows of a template update page over lists of 0, 6, 7, 13 and 14
// entries: line and page steps, the wrap to the first and the last page,
// the entry a row stands for when the page ends early, the Tab walk, and
// line breaks as the boxes show them.

#include "xmltemplates/update/UpdatePaging.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using orvia::xmltemplates::CUpdatePaging;
using RowIndexes = std::array<int, CUpdatePaging::kRows>;

RowIndexes PagingRows(const CUpdatePaging& paging)
{
    RowIndexes rows{};
    for (int row = 0; row < CUpdatePaging::kRows; ++row)
        rows[static_cast<size_t>(row)] = paging.Rows()[static_cast<size_t>(row)].index;
    return rows;
}

// Steps: D page down, U page up, F first page, L last page, d line down,
// u line up. The focus row is the last step's.
void PagingRun(CUpdatePaging& paging, const std::string& steps)
{
    for (const char step : steps) {
        (void)paging.TakeFocusRow(); // the focus of the last step only
        switch (step) {
        case 'D': paging.PageDown(paging.ScrollPosition() + 5); break;
        case 'U': paging.PageUp(paging.ScrollPosition() - 5); break;
        case 'F': paging.ShowFirstPage(); break;
        case 'L': paging.ShowLastPage(); break;
        case 'd': paging.LineDown(); break;
        case 'u': paging.LineUp(); break;
        default: FAIL() << "unknown step " << step;
        }
    }
}

TEST(TemplateUpdatePaging, StepsThroughListsOfEverySize)
{
    constexpr int kNo = -1;
    struct Case
    {
        int count;
        const char* steps;
        RowIndexes rows;
        int last;
        int focus;
    };
    const Case cases[] = {
        {0, "", {kNo, kNo, kNo, kNo, kNo, kNo}, -1, 0},
        {0, "DULF", {kNo, kNo, kNo, kNo, kNo, kNo}, -1, 1},
        {6, "", {0, 1, 2, 3, 4, 5}, 5, 0},
        {6, "D", {0, 1, 2, 3, 4, 5}, 5, 1},   // Page Down only moves the focus to row 1
        {6, "L", {0, 1, 2, 3, 4, 5}, 5, 0},   // no last page of its own
        {7, "D", {6, kNo, kNo, kNo, kNo, kNo}, 6, 0},
        {7, "DD", {0, 1, 2, 3, 4, 5}, 5, 1},  // wraps to the first page
        {7, "U", {6, kNo, kNo, kNo, kNo, kNo}, 6, 1},  // wraps to the last page
        {7, "d", {1, 2, 3, 4, 5, 6}, 6, 6},
        {7, "du", {0, 1, 2, 3, 4, 5}, 5, 1},
        {7, "DU", {0, 1, 2, 3, 4, 5}, 5, 0},
        {13, "U", {12, kNo, kNo, kNo, kNo, kNo}, 12, 1},
        {13, "UU", {6, 7, 8, 9, 10, 11}, 11, 0},
        {13, "DD", {12, kNo, kNo, kNo, kNo, kNo}, 12, 0},
        {13, "DDD", {0, 1, 2, 3, 4, 5}, 5, 1},
        {14, "L", {12, 13, kNo, kNo, kNo, kNo}, 13, 2},
        {14, "LU", {6, 7, 8, 9, 10, 11}, 11, 0},
        {14, "LUU", {0, 1, 2, 3, 4, 5}, 5, 0},
        {14, "DF", {0, 1, 2, 3, 4, 5}, 5, 1},
        {14, "ddd", {3, 4, 5, 6, 7, 8}, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, steps \"" + c.steps + "\"");
        CUpdatePaging paging;
        paging.Reset(c.count);
        PagingRun(paging, c.steps);
        EXPECT_EQ(PagingRows(paging), c.rows);
        EXPECT_EQ(paging.Last(), c.last);
        EXPECT_EQ(paging.TakeFocusRow(), c.focus);
        EXPECT_EQ(paging.TakeFocusRow(), 0) << "taken once";
    }
}

TEST(TemplateUpdatePaging, ARowStandsForItsEntryAlsoWhenThePageEndsEarly)
{
    CUpdatePaging paging;
    paging.Reset(14);
    EXPECT_EQ(paging.FirstReadOnlyRow(), -1);
    EXPECT_EQ(paging.RowToIndex(1), 0);
    EXPECT_EQ(paging.RowToIndex(6), 5);
    paging.ShowLastPage();
    EXPECT_EQ(paging.FirstReadOnlyRow(), 2);
    EXPECT_EQ(paging.RowToIndex(1), 12);
    EXPECT_EQ(paging.RowToIndex(2), 13);

    paging.Reset(3);
    EXPECT_EQ(paging.FirstReadOnlyRow(), 3);
    for (int row1 = 1; row1 <= 3; ++row1) {
        EXPECT_EQ(paging.RowToIndex(row1), row1 - 1);
    }
}

TEST(TemplateUpdatePaging, ArrowsAreEnabledOnlyWhereThereIsAPageToGoTo)
{
    CUpdatePaging paging;
    paging.Reset(6);
    EXPECT_FALSE(paging.UpArrowEnabled());
    EXPECT_FALSE(paging.DownArrowEnabled());
    paging.Reset(13);
    EXPECT_FALSE(paging.UpArrowEnabled());
    EXPECT_TRUE(paging.DownArrowEnabled());
    paging.ShowLastPage();
    EXPECT_EQ(paging.ScrollPosition(), 12);
    EXPECT_TRUE(paging.UpArrowEnabled());
    EXPECT_FALSE(paging.DownArrowEnabled());
}

TEST(TemplateUpdatePaging, TabInTheLastRowPagesOnAndShiftTabInTheFirstPagesBack)
{
    CUpdatePaging paging;
    paging.Reset(14);
    EXPECT_FALSE(paging.TabForward(2)) << "inside the page the focus moves as usual";
    EXPECT_TRUE(paging.TabForward(5));
    EXPECT_EQ(PagingRows(paging), (RowIndexes{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(paging.TakeFocusRow(), 1);
    EXPECT_TRUE(paging.TabBack(0));
    EXPECT_EQ(PagingRows(paging), (RowIndexes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(paging.TakeFocusRow(), 6);

    // The last entry's row wraps to the first page.
    paging.ShowLastPage();
    (void)paging.TakeFocusRow();
    EXPECT_TRUE(paging.TabForward(1));
    EXPECT_EQ(PagingRows(paging), (RowIndexes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(paging.TakeFocusRow(), 1);

    // Shift+Tab from the first page's row 1 lands on the last page's last entry.
    EXPECT_TRUE(paging.TabBack(0));
    EXPECT_EQ(paging.Last(), 13);
    EXPECT_EQ(paging.TakeFocusRow(), 2);
}

TEST(TemplateUpdatePaging, CarriageReturnsShowAsTheBoxLineBreakAndComeBack)
{
    const QString value = QStringLiteral("First line\rSecond\r\rFourth");
    const QString shown = CUpdatePaging::ToBoxText(value);
    EXPECT_FALSE(shown.contains(QChar(u'\r')));
    EXPECT_EQ(shown.count(QChar(4)), 3);
    EXPECT_EQ(CUpdatePaging::FromBoxText(shown), value);
}

} // namespace
