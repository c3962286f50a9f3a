// The record dialogs: keywords shown without and stored with their blank
// and full stop, the date, the folder button's path, the font dialog's hot
// keys and the RGB font dialog's refusal of a blank name.

#include "assetbrowser/records/CreateRgbFontDialog.h"
#include "assetbrowser/records/FontRecordDialog.h"
#include "assetbrowser/records/MessageRecordDialog.h"
#include "assetbrowser/records/RecordFields.h"
#include "platform/prompt/PromptCollector.h"
#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace ab = orvia::assetbrowser;

namespace {

class RecordDialog : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(RecordDialog, KeywordsShowWithoutTheirMarksAndAreStoredWithThem)
{
    orvia::assetdb::MessageRecord record;
    record.keywords = QStringLiteral(" red blue.");
    record.title = QStringLiteral("Election");
    record.lastModified = QDateTime(QDate(2027, 1, 2), QTime(12, 0)).toSecsSinceEpoch();
    ab::CBrowserUpdateMessageRecordDlg dialog(&record, ab::CBrowserUpdateMessageRecordDlg::Kind::Message);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Message Information"));
    EXPECT_EQ(dialog.KeywordsEdit()->text(), QStringLiteral("red blue"));
    EXPECT_EQ(dialog.DateLabel()->text(), QStringLiteral("January 02,2027"));
    dialog.accept();
    EXPECT_EQ(record.keywords, QStringLiteral(" red blue.")) << "stored again in the same form";

    orvia::assetdb::BitmapRecord image;
    ab::CBrowserUpdateMessageRecordDlg empty(&image, ab::CBrowserUpdateMessageRecordDlg::Kind::Bitmap);
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Graphic File Information"));
    EXPECT_TRUE(empty.KeywordsEdit()->text().isEmpty());
    empty.TitleEdit()->setText(QStringLiteral("Sky"));
    empty.accept();
    EXPECT_EQ(image.keywords, QStringLiteral(" ."));
    EXPECT_EQ(image.title, QStringLiteral("Sky"));
}

TEST_F(RecordDialog, AChosenFolderKeepsThePathsFileName)
{
    struct Case
    {
        const char* folder;
        const char* path;
        const char* joined;
    };
    const Case cases[] = {
        {"D:\\", "C:\\Messages\\00000012.orv", "D:\\00000012.orv"},
        {"D:\\New", "C:\\Messages\\00000012.orv", "D:\\New\\00000012.orv"},
        {"/media/show", "/data/messages/00000012.orv", "/media/show/00000012.orv"},
        {"/", "/data/messages/00000012.orv", "/00000012.orv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ab::JoinFolderAndFileName(QString::fromLatin1(c.folder), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.joined))
            << c.folder;
    }
    orvia::assetdb::MessageRecord record;
    record.pathAndFile = QStringLiteral("/data/messages/00000012.orv");
    ab::CBrowserUpdateMessageRecordDlg dialog(&record, ab::CBrowserUpdateMessageRecordDlg::Kind::Message);
    dialog.TakeFolder(QStringLiteral("/media/show"));
    dialog.accept();
    EXPECT_EQ(record.pathAndFile, QStringLiteral("/media/show/00000012.orv"));
}

TEST_F(RecordDialog, TheFontDialogsHotKeysComeFromTheListAndTheKeysThemselves)
{
    EXPECT_EQ(ab::FontHotKeyChoices().size(), 21);
    EXPECT_EQ(ab::FontHotKeyChoices().front(), QStringLiteral("None"));
    EXPECT_EQ(ab::FontHotKeyChoices().back(), QStringLiteral("Alt + Shift + 9"));
    orvia::assetdb::FontStyleRecord style;
    style.styleName = QStringLiteral("Lower third");
    ab::CBrowserUpdateFontRecordDlg dialog(&style);
    EXPECT_EQ(dialog.HotKeyList()->currentIndex(), -1) << "an empty hot key selects no entry";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::AltModifier, QStringLiteral("3"));
    QApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(dialog.HotKeyList()->currentText(), QStringLiteral("Alt + 3"));
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_At, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("@"));
    QApplication::sendEvent(&dialog, &shifted);
    EXPECT_EQ(dialog.HotKeyList()->currentText(), QStringLiteral("Alt + Shift + 2"));
    dialog.HotKeyList()->setCurrentIndex(0);
    dialog.accept();
    EXPECT_EQ(style.hotKey, QStringLiteral("None")) << "the dialog keeps \"None\"; editing empties it";
}

TEST_F(RecordDialog, ABlankRgbFontNameIsRefused)
{
    orvia::PromptCollector prompts;
    ab::CCreateRGBFontDialog dialog;
    dialog.NameEdit()->setText(QStringLiteral("   "));
    dialog.accept();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Please specify a name for this font"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.NameEdit()->setText(QStringLiteral("  Logo  "));
    dialog.HotKeyList()->setCurrentIndex(13);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), QStringLiteral("Logo"));
    EXPECT_EQ(dialog.HotKey(), QStringLiteral("Alt + Shift + 2"));
}

} // namespace
