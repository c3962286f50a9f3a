// The numbered run between a flipbook's first and last file: folder, base
// name, extension, numbers and width as the flipbook reads them, and the
// pairs that make no run, each with the operator's reason.

#include "views/FlipbookSequence.h"

#include <gtest/gtest.h>

namespace {

using orvia::views::FlipbookSequence;

TEST(FlipbookSequenceTest, TwoNumberedFilesOfOneFolderMakeARun)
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
        {"C:\\clips\\Logo7.PNG", "C:\\clips\\logo9.png", "C:\\clips\\Logo", "PNG", 7, 9, 1, "Logo"},
        {"/clips/0005.png", "/clips/0005.png", "/clips/", "png", 5, 5, 4, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        FlipbookSequence run;
        QString reason;
        ASSERT_TRUE(FlipbookSequence::Derive(QString::fromLatin1(row.first), QString::fromLatin1(row.last), &run,
                                             &reason))
            << reason.toStdString();
        EXPECT_EQ(run.prefix, QString::fromLatin1(row.prefix));
        EXPECT_EQ(run.extension, QString::fromLatin1(row.extension));
        EXPECT_EQ(run.first, row.from);
        EXPECT_EQ(run.last, row.to);
        EXPECT_EQ(run.width, row.width);
        EXPECT_EQ(run.BaseName(), QString::fromLatin1(row.base));
        EXPECT_EQ(run.ImageCount(), row.to - row.from + 1);
    }
}

TEST(FlipbookSequenceTest, PairsThatMakeNoRunAreRefusedWithAReason)
{
    const QString sameFolder = QStringLiteral("Selected files must reside in the same directory.");
    const struct
    {
        const char* first;
        const char* last;
        bool folderReason;
    } rows[] = {
        {"/a/img0001.tga", "/b/img0100.tga", true},
        {"/a/img0100.tga", "/a/img0001.tga", false}, // backwards
        {"/a/img001.tga", "/a/img0100.tga", false},  // widths differ
        {"/a/img0001.tga", "/a/pic0100.tga", false}, // base names differ
        {"/a/img0001.tga", "/a/img0100.png", false}, // extensions differ
        {"/a/img.tga", "/a/img.tga", false},         // no number
        {"/a/img0001", "/a/img0100", false},         // no extension
        {"/a/img0000000001.tga", "/a/img0000000002.tga", false}, // ten digits
        {"/a/img000000.tga", "/a/img200000.tga", false},         // too many images
        {"", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        FlipbookSequence run;
        QString reason;
        EXPECT_FALSE(
            FlipbookSequence::Derive(QString::fromLatin1(row.first), QString::fromLatin1(row.last), &run, &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(reason == sameFolder, row.folderReason);
    }
}

} // namespace
