// Saving the shot box's macros: backup names, no backup for a new file,
// the old file kept under ".bax" or ".bak" and put back when the save
// fails, two documents saved into one, and the save prompts (nothing asked
// when nothing changed, Cancel at its group, the rows, the report as text).

#include "macros/MacroDocumentSupport.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroBackup.h"
#include "macros/shotbox/MacroSaveStatusDlg.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "platform/prompt/PromptCollector.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

namespace {

using orvia::macros::CMacroSaveStatusDlg;
using orvia::macros::CMacroShotBox;
using orvia::macros::CShotBoxEntry;

QByteArray ReadSaved(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MacroBackupNames, PlainFilesKeepBaxOthersBak)
{
    const struct
    {
        const char* path;
        const char* backup;
        const char* restored;
    } rows[] = {
        {"/m/Show.omx", "/m/Show.bax", "/m/Show.omx"},
        {"/m/Show.OMX", "/m/Show.bax", "/m/Show.omx"},
        {"/m/Show.orv", "/m/Show.bak", "/m/Show.orv"},
        {"/m/Show.txt", "/m/Show.bak", "/m/Show.orv"},
        {"/m.d/Show", "/m.d/Show.bak", "/m.d/Show.orv"},
    };
    for (const auto& row : rows) {
        const QString backup = orvia::macros::MacroBackupName(QString::fromLatin1(row.path));
        EXPECT_EQ(backup, QString::fromLatin1(row.backup)) << row.path;
        EXPECT_EQ(orvia::macros::RestoredMacroName(backup), QString::fromLatin1(row.restored)) << row.path;
    }
}

// Answers each status dialog with the next answer, keeping what it showed.
class StatusAnswers : public QObject
{
public:
    explicit StatusAnswers(std::deque<int> answers) : m_answers(std::move(answers)) { Arm(); }
    QStringList prompts;
    std::vector<QStringList> rows;

private:
    void Arm()
    {
        // Owned by this object: a timer left over goes with it.
        QTimer::singleShot(0, this, [this] {
            auto* dialog = dynamic_cast<CMacroSaveStatusDlg*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (!m_answers.empty())
                    Arm();
                return;
            }
            prompts.append(dialog->Prompt()->toPlainText());
            QStringList shown;
            for (int row = 0; row < dialog->Rows()->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = dialog->Rows()->topLevelItem(row);
                shown.append(item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2));
            }
            rows.push_back(shown);
            const int answer = m_answers.empty() ? CMacroSaveStatusDlg::kCancel : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            dialog->done(answer);
            if (!m_answers.empty())
                Arm();
        });
    }
    std::deque<int> m_answers;
};

class ShotBoxSave : public ::testing::Test
{
protected:
    // An open macro file holding `text`, registered with the shot box.
    orvia::macros::CScriptEditorDoc* OpenFile(const std::string& name, const std::string& text)
    {
        const QString path = fixture.WriteFile(name, text);
        orvia::macros::CScriptEditorDoc* document = orvia::macros::OpenMacroDocument(path, true, false);
        EXPECT_NE(document, nullptr) << name;
        return document;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int index = 0; index < shotBox.EntryCount(); ++index)
            names.append(shotBox.EntryAt(index)->name);
        names.sort();
        return names;
    }

    orvia::test::MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
};

TEST_F(ShotBoxSave, ANewFileMakesNoBackup)
{
    shotBox.AddEntry(nullptr, QStringLiteral("Fresh"), QString(), QString(), 1, 0, QStringLiteral("x = 1\r\n"));
    const QString path = fixture.Path("fresh.omx");
    EXPECT_EQ(shotBox.SaveAllTo(path), 0);
    EXPECT_TRUE(shotBox.BackupPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fixture.Path("fresh.bax")));
    EXPECT_TRUE(ReadSaved(path).contains("Sub Fresh"));
    const CShotBoxEntry* fresh = shotBox.FindEntry(QStringLiteral("Fresh"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->savedName, QStringLiteral("Fresh"));
    EXPECT_FALSE(fresh->IsAltered());
}

TEST_F(ShotBoxSave, TheOldFileIsKeptUnderItsBackupName)
{
    const struct
    {
        const char* file;
        const char* backup;
    } rows[] = {{"plain.omx", "plain.bax"}, {"header.orv", "header.bak"}};
    for (const auto& row : rows) {
        const std::string old = "Sub Old\r\nx = 1\r\nEnd Sub\r\n";
        const QString path = fixture.WriteFile(row.file, old);
        shotBox.AddEntry(nullptr, QStringLiteral("Extra"), QString(), QString(), 1, 0, QStringLiteral("y = 2\r\n"));
        EXPECT_EQ(shotBox.SaveAllTo(path), 0) << row.file;
        EXPECT_EQ(ReadSaved(fixture.Path(row.backup)), QByteArray::fromStdString(old)) << row.file;
        EXPECT_TRUE(ReadSaved(path).contains("Sub Extra")) << row.file;
        if (auto* documents = orvia::Service<orvia::macros::CMacroDocTemplate>())
            documents->CloseAllDocuments(false);
        shotBox.RemoveNewEntries();
    }
}

TEST_F(ShotBoxSave, AFailedSavePutsTheOldFileBack)
{
    const std::string old = "Sub Old\r\nx = 1\r\nEnd Sub\r\n";
    const QString path = fixture.WriteFile("keep.orv", old);
    shotBox.AddEntry(nullptr, QStringLiteral("9bad"), QString(), QString(), 1, 0, QStringLiteral("y = 2\r\n"));
    orvia::PromptCollector prompts;
    EXPECT_EQ(shotBox.SaveAllTo(path), orvia::macros::kMacroInvalidName);
    EXPECT_EQ(ReadSaved(path), QByteArray::fromStdString(old));
    EXPECT_FALSE(QFileInfo::exists(fixture.Path("keep.bak")));
    EXPECT_TRUE(shotBox.BackupPath().isEmpty());
}

// A save whose file cannot be written whole (no file may grow past the old
// one's size, as on a full disk) says so to its caller, puts the old file
// back from its backup and keeps the macros unsaved.
TEST_F(ShotBoxSave, AWriteThatFailsPartWayIsReportedAndPutsTheOldFileBack)
{
    const std::string old = "Sub Old\r\nx = 1\r\nEnd Sub\r\n";
    const QString path = fixture.WriteFile("full.omx", old);
    shotBox.AddEntry(nullptr, QStringLiteral("Long"), QString(), QString(), 1, 0,
                     QStringLiteral("x = x + 1\r\n").repeated(200));
    orvia::PromptCollector prompts;
    int32_t result = 0;
    {
        orvia::test::ScopedFileSizeLimit full(static_cast<rlim_t>(old.size()));
        ASSERT_TRUE(full.Held());
        result = shotBox.SaveAllTo(path);
    }
    EXPECT_EQ(result, orvia::macros::kMacroFileError);
    EXPECT_EQ(ReadSaved(path), QByteArray::fromStdString(old));
    EXPECT_EQ(QDir(fixture.Path("")).entryList(QDir::Files), QStringList{QStringLiteral("full.omx")});
    EXPECT_TRUE(shotBox.BackupPath().isEmpty());
    const CShotBoxEntry* entry = shotBox.FindEntry(QStringLiteral("Long"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->savedName.isEmpty());
}

TEST_F(ShotBoxSave, TwoDocumentsGoIntoTheChosenFile)
{
    orvia::macros::CScriptEditorDoc* first = OpenFile("first.omx", "Sub Alpha\r\nx = 1\r\nEnd Sub\r\n");
    OpenFile("second.omx", "Sub Beta\r\ny = 2\r\nEnd Sub\r\n");
    ASSERT_EQ(Names(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(shotBox.SaveAllTo(first->PathName()), 0);
    const QByteArray saved = ReadSaved(fixture.Path("first.omx"));
    EXPECT_TRUE(saved.contains("Sub Alpha"));
    EXPECT_TRUE(saved.contains("Sub Beta"));
    auto* documents = orvia::Service<orvia::macros::CMacroDocTemplate>();
    ASSERT_NE(documents, nullptr);
    ASSERT_EQ(documents->Documents().size(), 1u);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    for (int index = 0; index < shotBox.EntryCount(); ++index)
        EXPECT_EQ(shotBox.EntryAt(index)->document, documents->Documents().front());
}

TEST_F(ShotBoxSave, NothingIsAskedWhenNothingChanged)
{
    OpenFile("same.omx", "Sub Same\r\nx = 1\r\nEnd Sub\r\n");
    for (int index = 0; index < shotBox.EntryCount(); ++index)
        shotBox.EntryAt(index)->altered = 0;
    StatusAnswers answers({});
    EXPECT_TRUE(shotBox.PromptToSaveAll());
    EXPECT_TRUE(answers.prompts.isEmpty());
    EXPECT_TRUE(orvia::Service<orvia::macros::CMacroDocTemplate>()->Documents().empty());
}

TEST_F(ShotBoxSave, RowsShowNewMacrosAndRenamesAndCancelStopsAtItsGroup)
{
    orvia::macros::CScriptEditorDoc* file = OpenFile("named.omx", "Sub Before\r\nx = 1\r\nEnd Sub\r\n");
    int index = -1;
    shotBox.FindEntry(QStringLiteral("Before"), &index);
    shotBox.ShowEntry(index);
    ASSERT_TRUE(shotBox.RenameSelected(QStringLiteral("After")));
    shotBox.AddEntry(nullptr, QStringLiteral("Loose"), QString(), QString(), 1, 0, QStringLiteral("y = 2\r\n"));
    StatusAnswers answers({CMacroSaveStatusDlg::kNo, CMacroSaveStatusDlg::kCancel});
    EXPECT_FALSE(shotBox.PromptToSaveAll());
    ASSERT_EQ(answers.rows.size(), 2u);
    EXPECT_EQ(answers.rows[0], QStringList{QStringLiteral("[new macro]|Loose|new")});
    EXPECT_EQ(answers.rows[1], QStringList{QStringLiteral("Before|After|altered")});
    EXPECT_TRUE(answers.prompts[0].startsWith(QStringLiteral("[new document] contains new Macros")));
    EXPECT_TRUE(answers.prompts[1].startsWith(file->PathName()));
    // The new macros' group was answered No: they are gone; the file stays.
    EXPECT_EQ(shotBox.FindEntry(QStringLiteral("Loose")), nullptr);
    EXPECT_NE(shotBox.FindEntry(QStringLiteral("After")), nullptr);
}

TEST_F(ShotBoxSave, AFailedGroupsReportIsShownAsItsOwnText)
{
    // A file name with a conversion in it reaches the report as text.
    OpenFile("100%s.omx", "Sub Good\r\nx = 1\r\nEnd Sub\r\n");
    int index = -1;
    shotBox.FindEntry(QStringLiteral("Good"), &index);
    shotBox.ShowEntry(index);
    shotBox.List()->topLevelItem(index)->setText(0, QStringLiteral("Good"));
    shotBox.EntryAt(index)->name = QStringLiteral("9bad");
    shotBox.EntryAt(index)->altered = 1;
    StatusAnswers answers({CMacroSaveStatusDlg::kYes});
    orvia::PromptCollector prompts;
    EXPECT_FALSE(shotBox.PromptToSaveAll());
    ASSERT_FALSE(prompts.Records().empty());
    const QString report = prompts.Records().back().text;
    EXPECT_TRUE(report.contains(QStringLiteral("100%s.omx"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Error saving macro changes: Macro - Invalid Name")))
        << report.toStdString();
}

} // namespace
