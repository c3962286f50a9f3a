// The "Message Information" dialog's fields: nothing open, a message never
// saved (its format but no file), a saved message (its file, size and
// times), the size text and a file larger than 4 GB, whose size keeps all
// its bits.

#include "ui/properties/MessageInfoDlg.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "gl/CS.h"
#include "platform/egl/EglContext.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace orvia::ui {
namespace {

const CS kMessageInfoCanvas(720, 486, 9, 10, 0, 0, 29.97f);

TEST(MessageInfo, SizeTextInWholeKilobytesAndBytes)
{
    EXPECT_EQ(CMessageInfoDlg::SizeText(1536), QStringLiteral("1 KB (1536 bytes)"));
    EXPECT_EQ(CMessageInfoDlg::SizeText(1023), QStringLiteral("0 KB (1023 bytes)"));
    EXPECT_EQ(CMessageInfoDlg::SizeText(5368709120ull), QStringLiteral("5242880 KB (5368709120 bytes)"));
}

TEST(MessageInfo, AFileOverFourGigabytesKeepsItsSize)
{
    test::TempDir folder;
    const std::string path = folder.file("Sparse.orv");
    const int file = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    const off_t fiveGigabytes = static_cast<off_t>(5) * 1024 * 1024 * 1024;
    ASSERT_EQ(::ftruncate(file, fiveGigabytes), 0);
    ::close(file);
    const CMessageInfoDlg::FileTimes times = CMessageInfoDlg::ReadFileTimes(path);
    EXPECT_EQ(times.size, 5368709120ull);
    EXPECT_GT(times.modified, 0);
    const CMessageInfoDlg::FileTimes missing = CMessageInfoDlg::ReadFileTimes(folder.file("None.orv"));
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(missing.modified, 0);
}

TEST(MessageInfo, WithoutAMessageEveryFieldAsksForOne)
{
    const MessageInfoFields fields = CMessageInfoDlg::FillFromDocument(nullptr);
    for (const QString& field : {fields.location, fields.size, fields.created, fields.modified, fields.accessed,
                                 fields.lastSavedIn, fields.resolution, fields.pixelAspect, fields.frameRate})
        EXPECT_EQ(field, QString::fromLatin1(CMessageInfoDlg::kLoadFirst));
}

TEST(MessageInfo, AnUnsavedMessageShowsItsFormatAndASavedOneItsFile)
{
    test::WidgetApplication();
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    test::EditorCanvas editor(kMessageInfoCanvas);
    MessageInfoFields fields = CMessageInfoDlg::FillFromDocument(&editor.Document());
    for (const QString& field : {fields.location, fields.size, fields.created, fields.modified, fields.accessed})
        EXPECT_EQ(field, QString::fromLatin1(CMessageInfoDlg::kSaveFirst));
    // The format is the frame buffer's (the main frame's canvas here, see
    // the program's test): shown even before the message is saved.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ x \\d+$")).match(fields.resolution).hasMatch())
        << fields.resolution.toStdString();
    EXPECT_TRUE(fields.frameRate.endsWith(QStringLiteral(" fps")));

    test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("00000007.orv"));
    editor.Document().WriteMessageFile(path);
    editor.Document().SetMessageFile(path);
    fields = CMessageInfoDlg::FillFromDocument(&editor.Document());
    EXPECT_EQ(fields.location, path);
    const CMessageInfoDlg::FileTimes times = CMessageInfoDlg::ReadFileTimes(path.toStdString());
    ASSERT_GT(times.size, 0u);
    EXPECT_EQ(fields.size, CMessageInfoDlg::SizeText(times.size));
    EXPECT_EQ(fields.modified, CMessageInfoDlg::TimeText(times.modified));
    EXPECT_FALSE(fields.modified.isEmpty());

    CMessageInfoDlg dialog(fields);
    ASSERT_EQ(dialog.Rows().size(), 9u);
    EXPECT_EQ(dialog.Rows()[0].first, QStringLiteral("Location:"));
    EXPECT_EQ(dialog.Rows()[8].second, fields.frameRate);
}

} // namespace
} // namespace orvia::ui
