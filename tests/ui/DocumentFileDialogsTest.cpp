// The canvas document's file dialogs on the editor's windows: the keyframe
// files' open and save dialog as the document asks for it, and Save As,
// whose chosen format decides what the document writes.

#include "EditorTestSupport.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "platform/gl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "ui/DocumentDialogs.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class DocumentFileDialogs : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }

    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }

    orvia::test::TempDir m_dir;
    orvia::CDocumentDialogs m_dialogs{nullptr};
};

TEST_F(DocumentFileDialogs, AFileDialogOpensAsAskedAndGivesTheChosenFile)
{
    std::ofstream(m_dir.file("walk.kyf")) << "keys";
    orvia::FileChoiceRequest request;
    request.title = QStringLiteral("Select a Keyframe File to load");
    request.filter = QStringLiteral("Keyframe file (*.kyf)");
    request.defaultExtension = QStringLiteral("kyf");
    request.folder = QString::fromStdString(m_dir.path());
    struct Seen
    {
        QString title;
        QString folder;
        QStringList filters;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    } seen;
    m_dialogs.SetFileAnswer([&](QFileDialog& dialog) {
        seen = {dialog.windowTitle(), QFileInfo(dialog.directory().absolutePath()).canonicalFilePath(),
                dialog.nameFilters(), dialog.acceptMode()};
        dialog.selectFile(File("walk.kyf"));
        return true;
    });
    EXPECT_EQ(QFileInfo(m_dialogs.ChooseFile(request)).canonicalFilePath(), QFileInfo(File("walk.kyf")).canonicalFilePath());
    EXPECT_EQ(seen.title, request.title);
    EXPECT_EQ(seen.folder, QFileInfo(request.folder).canonicalFilePath());
    EXPECT_EQ(seen.filters, QStringList{request.filter});
    EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);

    request.save = true;
    m_dialogs.SetFileAnswer([&](QFileDialog& dialog) {
        seen.mode = dialog.acceptMode();
        return false;
    });
    EXPECT_TRUE(m_dialogs.ChooseFile(request).isEmpty()) << "cancelled";
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
}

TEST_F(DocumentFileDialogs, SaveAsWritesTheFormatChosenInTheDialog)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::EditorCanvas editor(CS(640, 360, 1, 1, 0, 0, 25.0f));
    CTimelineDoc& document = editor.Document();
    ASSERT_NE(document.GetCurrentScene(), nullptr);
    editor.AddText(QStringLiteral("Save me"), 40, 40, 200, 60);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&m_dialogs);
    struct Case
    {
        const char* filter;
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"Orvia message (*.orv)", "news", "news.orv"},
        {"Scene effects (*.efx)", "moves", "moves.efx"},
        {"Orvia message (*.orv)", "other.orv", "other.orv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        m_dialogs.SetFileAnswer([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.nameFilters(), orvia::CDocumentDialogs::SaveAsFilters());
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            dialog.selectNameFilter(QString::fromLatin1(c.filter));
            dialog.selectFile(File(c.chosen));
            return true;
        });
        ASSERT_TRUE(document.OnCommand(orvia::cmd::kFileSaveAs));
        EXPECT_GT(QFileInfo(File(c.written)).size(), 0);
    }
    // A message saved under its new name names the document.
    EXPECT_EQ(QFileInfo(document.GetDisplayName()).fileName(), QStringLiteral("other.orv"));

    m_dialogs.SetFileAnswer([](QFileDialog&) { return false; });
    EXPECT_TRUE(document.OnCommand(orvia::cmd::kFileSaveAs)) << "a cancel writes nothing";
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.path())).entryList(QDir::Files).size(), 3);
}

} // namespace
