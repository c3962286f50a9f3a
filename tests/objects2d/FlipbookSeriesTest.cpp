// The numbered series between a flipbook's first and last file: folder, base
// name, extension, numbers and width as the flipbook reads them; the pairs
// that make no series, each with the operator's message; and the last file
// found from the first in its folder.

#include "objects2d/flipbook/FlipbookSeries.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using orvia::FlipbookSeries;

TEST(FlipbookSeriesTest, TwoNumberedFilesOfOneFolderMakeASeries)
{
    const struct
    {
        const char* first;
        const char* last;
        const char* prefix;
        const char* extension;
        int32_t from;
        int32_t to;
        int32_t width;
        const char* base;
    } rows[] = {
        {"/clips/img0001.tga", "/clips/img0100.tga", "/clips/img", "tga", 1, 100, 4, "img"},
        {"C:\\clips\\Logo7.PNG", "C:\\clips\\Logo9.PNG", "C:\\clips\\Logo", "PNG", 7, 9, 1, "Logo"},
        {"/clips/0005.png", "/clips/0009.png", "/clips/", "png", 5, 9, 4, ""},
        {"/clips/v2.a0001.tga", "/clips/v2.a0120.tga", "/clips/v2.a", "tga", 1, 120, 4, "v2.a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        FlipbookSeries series;
        QString reason;
        ASSERT_TRUE(
            FlipbookSeries::Parse(QString::fromLatin1(row.first), QString::fromLatin1(row.last), &series, &reason))
            << reason.toStdString();
        EXPECT_EQ(series.prefix, QString::fromLatin1(row.prefix));
        EXPECT_EQ(series.extension, QString::fromLatin1(row.extension));
        EXPECT_EQ(series.first, row.from);
        EXPECT_EQ(series.last, row.to);
        EXPECT_EQ(series.width, row.width);
        EXPECT_EQ(series.BaseName(), QString::fromLatin1(row.base));
        EXPECT_EQ(series.ImageCount(), row.to - row.from + 1);
    }
}

TEST(FlipbookSeriesTest, PairsThatMakeNoSeriesAreRefusedWithTheirMessage)
{
    const char* const folder = "Selected files must reside in the same directory.";
    const char* const extension = "Selected files must have same extension.";
    const char* const length = "File names must have the same length.";
    const char* const base = "Selected files must contain the same non-numerical substring.";
    const char* const order = "Ending file name must end with a larger number.";
    const char* const notARun = "The first and last file must be numbered files of one sequence.";
    const struct
    {
        const char* first;
        const char* last;
        const char* reason;
    } rows[] = {
        {"/a/img0001.tga", "/b/img0100.tga", folder},
        {"/a/img0001.tga", "/A/img0100.tga", folder},
        {"/a/img0001.tga", "/a/img0100.png", extension},
        {"/a/img0001.tga", "/a/img0100.TGA", extension},
        {"/a/a001.tga", "/a/a0120.tga", length},
        {"/a/a0001.tga", "/a/b0120.tga", base},
        {"/a/Logo7.png", "/a/logo9.png", base},
        {"/a/ab0001.tga", "/a/a00120.tga", base},
        {"/a/a0120.tga", "/a/a0001.tga", order},
        {"/a/a0005.tga", "/a/a0005.tga", order},
        {"/a/img.tga", "/a/img.tga", order}, // no number counts as 0
        {"/a/img0001", "/a/img0100", notARun},
        {"/a/img0000000001.tga", "/a/img0000000002.tga", notARun}, // ten digits
        {"/a/img000000.tga", "/a/img200000.tga", notARun},         // too many images
        {"", "", order},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " " + row.last);
        FlipbookSeries series;
        QString reason;
        EXPECT_FALSE(
            FlipbookSeries::Parse(QString::fromLatin1(row.first), QString::fromLatin1(row.last), &series, &reason));
        EXPECT_EQ(reason, QString::fromLatin1(row.reason));
    }
}

TEST(FlipbookSeriesTest, TrailingDigits)
{
    EXPECT_EQ(FlipbookSeries::FindTrailingDigits(QStringLiteral("a0120")), 1);
    EXPECT_EQ(FlipbookSeries::FindTrailingDigits(QStringLiteral("abc")), 3);
    EXPECT_EQ(FlipbookSeries::FindTrailingDigits(QStringLiteral("0120")), 0);
    EXPECT_EQ(FlipbookSeries::FindTrailingDigits(QString()), 0);
}

TEST(FlipbookSeriesTest, LastFileIsTheHighestNumberWithBaseAndExtension)
{
    orvia::test::TempDir folder;
    for (int i = 1; i <= 120; ++i)
        orvia::test::writeFile(folder.file(QStringLiteral("a%1.tga").arg(i, 4, 10, QLatin1Char('0')).toStdString()),
                               "x");
    for (const char* other : {"a9999.png", "b9999.tga", "a.tga", "ab.tga", "A0500.tga"})
        orvia::test::writeFile(folder.file(other), "x");
    const QString first = QString::fromStdString(folder.file("a0001.tga"));
    EXPECT_EQ(FlipbookSeries::FindLastFile(first), QString::fromStdString(folder.file("a0120.tga")));
    EXPECT_TRUE(FlipbookSeries::FindLastFile(QString::fromStdString(folder.file("b9999.tga"))).isEmpty());
    EXPECT_TRUE(FlipbookSeries::FindLastFile(QString()).isEmpty());
}

} // namespace
