// The canvas document's file dialogs on the editor's windows: the keyframe
// files' open and save dialog as the document asks for it, Save As, whose
// chosen format decides what the document writes, and the record dialog,
// whose chosen target the document records.

#include "EditorTestSupport.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/ports/OutputChannelControl.h"
#include "output/FrameBufferManager.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "platform/paths/PathService.h"
#include "document/export/ExportFileTypes.h"
#include "ui/DocumentDialogs.h"
#include "ui/export/AnimationSaveDlg.h"
#include "ui/RecordDialog.h"
#include "ui/ports/MacroChoices.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QLineEdit>

#include "ui/dialogs/DlgLeSwap.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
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

// Save As opens "Save Animation"; the type chosen there decides what is
// written: the message, the scene effects, or an export of the frames.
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
        {"Orvia (*.orv)", "news", "news.orv"},
        {"Orvia Effects (*.efx)", "moves", "moves.efx"},
        {"Orvia (*.orv)", "other.orv", "other.orv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        m_dialogs.SetSaveAnimationAnswer([&](orvia::ui::CAnimationSaveDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Animation"));
            EXPECT_EQ(dialog.nameFilters(),
                      orvia::ui::CAnimationSaveDlg::FilterList(orvia::ExportFileTypesOrDefault().Rows()));
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            dialog.selectNameFilter(QString::fromLatin1(c.filter));
            dialog.selectFile(File(c.chosen));
            return true;
        });
        ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_FILE_SAVE_AS));
        EXPECT_GT(QFileInfo(File(c.written)).size(), 0);
    }
    // A message saved under its new name names the document.
    EXPECT_EQ(QFileInfo(document.GetDisplayName()).fileName(), QStringLiteral("other.orv"));

    // The frames typed in the dialog: a still export of frames 0 to 2
    // writes a numbered still for each.
    m_dialogs.SetSaveAnimationAnswer([&](orvia::ui::CAnimationSaveDlg& dialog) {
        dialog.selectNameFilter(QStringLiteral("PNG (*.png)"));
        auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("startFrame"));
        auto* last = dialog.findChild<QLineEdit*>(QStringLiteral("endFrame"));
        EXPECT_NE(first, nullptr);
        EXPECT_NE(last, nullptr);
        if (!first || !last)
            return false;
        EXPECT_EQ(first->text(), QStringLiteral("0")) << "a still starts at the current frame";
        first->setText(QStringLiteral("0"));
        last->setText(QStringLiteral("2"));
        last->setModified(true);
        dialog.selectFile(File("stills/frame.png"));
        return true;
    });
    ASSERT_TRUE(QDir().mkpath(File("stills")));
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_FILE_SAVE_AS));
    EXPECT_EQ(QDir(File("stills")).entryList(QDir::Files),
              (QStringList{QStringLiteral("frame0000.png"), QStringLiteral("frame0001.png"),
                           QStringLiteral("frame0002.png")}));

    m_dialogs.SetSaveAnimationAnswer([](orvia::ui::CAnimationSaveDlg&) { return false; });
    EXPECT_TRUE(document.OnCommand(orvia::cmd::ID_FILE_SAVE_AS)) << "a cancel writes nothing";
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.path())).entryList(QDir::Files).size(), 3);
}

// Four outputs of one group, FB1 current; notes the swap it is told.
class FourOutputs : public orvia::IFrameBufferManager, public orvia::IOutputChannelControl
{
public:
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return 4; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    int32_t GetLastNumber() const override { return 3; }
    bool Exists(int32_t number) const override { return number >= 0 && number <= 3; }
    bool IsLiveOutput(int32_t) const override { return true; }
    bool IsHardwareOutput(int32_t) const override { return false; }
    int32_t CountHardwareOutputs() const override { return 0; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 0; }
    int32_t GetOutputGroup(int32_t) const override { return 0; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t, int32_t, int32_t) override {}
    void EraseAllOutputs() override {}
    bool SwapContents(int32_t first, int32_t second) override
    {
        swapped.push_back({first, second});
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> swapped;
};

TEST_F(DocumentFileDialogs, SwapOutputAsksWhichOutputWhenThereAreSeveral)
{
    auto outputs = std::make_unique<FourOutputs>();
    FourOutputs& channels = *outputs;
    CTimelineDoc document(std::move(outputs));
    orvia::ScopedService<orvia::IOutputChannelControl> control(&channels);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&m_dialogs);
    QStringList offered;
    m_dialogs.SetSwapAnswer([&](CDlgLeSwap& dialog) {
        for (int32_t destination = 0; destination < CDlgLeSwap::kDestinations; ++destination)
            if (dialog.Button(destination)->isEnabled())
                offered << QStringLiteral("FB%1").arg(destination + 1);
        dialog.Button(2)->click();
    });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_SWAP_OUTPUT));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("FB2"), QStringLiteral("FB3")}));
    const std::vector<std::pair<int32_t, int32_t>> expected{{1, 3}};
    EXPECT_EQ(channels.swapped, expected);
    m_dialogs.SetSwapAnswer([](CDlgLeSwap& dialog) { dialog.CancelButton()->click(); });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_SWAP_OUTPUT));
    EXPECT_EQ(channels.swapped, expected) << "cancelled";
}

TEST(SwapDestination, LowerCaseLettersChooseEnabledDestinationsOnly)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        const char* what;
        Qt::Key key;
        const char* text;
        int32_t choice;
    };
    const Case cases[] = {
        {"'b', enabled", Qt::Key_B, "b", 1},
        {"'a', disabled", Qt::Key_A, "a", -1},
        {"'A', upper case", Qt::Key_A, "A", -1},
        {"'d', enabled", Qt::Key_D, "d", 3},
        {"'3', a digit", Qt::Key_3, "3", -1},
    };
    for (const Case& c : cases) {
        CDlgLeSwap dialog;
        const std::array<bool, CDlgLeSwap::kDestinations> enabled{false, true, false, true};
        dialog.SetEnabled(&enabled);
        EXPECT_FALSE(dialog.Button(0)->isEnabled());
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(&dialog, &press);
        EXPECT_EQ(dialog.Choice(), c.choice) << c.what;
        EXPECT_EQ(dialog.result(), c.choice == -1 ? 0 : c.choice) << c.what;
    }
    CDlgLeSwap cancelled;
    cancelled.reject();
    EXPECT_EQ(cancelled.Choice(), -1);
    EXPECT_EQ(cancelled.result(), -1) << "Cancel ends with -1";
}

TEST_F(DocumentFileDialogs, TheRecordDialogOffersTheTargetsThatCanBeWrittenAndTheDocumentWritesTheChosenOne)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::EditorCanvas editor(CS(640, 360, 1, 1, 0, 0, 25.0f));
    CTimelineDoc& document = editor.Document();
    editor.AddText(QStringLiteral("Record me"), 40, 40, 200, 60);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&m_dialogs);
    const QString effects = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().EffectsFolder());
    ASSERT_TRUE(QDir().mkpath(effects));
    document.SetMessageNumber(321);

    // The scene effects target: written as the numbered file in the effects folder.
    std::vector<int32_t> disabled;
    int32_t first = -1;
    m_dialogs.SetRecordAnswer([&](CRecordDialog& dialog) {
        for (int row = 0; row < dialog.TargetList()->count(); ++row) {
            const QListWidgetItem* item = dialog.TargetList()->item(row);
            if (!(item->flags() & Qt::ItemIsEnabled))
                disabled.push_back(item->data(Qt::UserRole).toInt());
        }
        first = dialog.Choice().kind;
        EXPECT_FALSE(dialog.SelectTarget(9)) << "no playlist to record";
        return dialog.SelectTarget(4);
    });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_RECORD_WITH_DIALOG));
    EXPECT_EQ(first, CTimelineDoc::kRecordMessageWithOptions);
    EXPECT_NE(std::find(disabled.begin(), disabled.end(), 9), disabled.end());
    EXPECT_EQ(std::find(disabled.begin(), disabled.end(), 4), disabled.end());
    EXPECT_GT(QFileInfo(QDir(effects).filePath(QStringLiteral("00000321.efx"))).size(), 0);

    // A message with options: written to the dialog's file.
    const QString message = File("00000322.orv");
    m_dialogs.SetRecordAnswer([&](CRecordDialog& dialog) {
        dialog.FileField()->setText(message);
        dialog.PreloadField()->setValue(12);
        return dialog.SelectTarget(CTimelineDoc::kRecordMessageWithOptions);
    });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_RECORD_WITH_DIALOG));
    EXPECT_GT(QFileInfo(message).size(), 0);
    EXPECT_EQ(document.GetMessageFile(), message);

    // Cancelled: nothing more is written.
    m_dialogs.SetRecordAnswer([](CRecordDialog&) { return false; });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_RECORD_WITH_DIALOG));
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.path())).entryList(QDir::Files).size(), 1);
}

} // namespace

// The record dialog offers the shot box's macros: choosing one embeds its code.
class RecordDialogMacros : public orvia::ui::IMacroChoices
{
public:
    QComboBox* MakeMacroComboBox(QWidget* parent) override
    {
        auto* combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("Intro"), QStringLiteral("Outro")});
        return combo;
    }
    QString SelectedMacroCode(const QComboBox& combo) const override
    {
        return QStringLiteral("Orvia.Status = \"%1\"").arg(combo.currentText());
    }
};

TEST(RecordDialogMacroChoice, AShotBoxMacroChosenBecomesTheEmbeddedMacro)
{
    orvia::test::WidgetApplication();
    {
        CRecordDialog none(orvia::RecordDialogSetup{});
        EXPECT_EQ(none.MacroChoiceField(), nullptr) << "no shot box, no macros offered";
    }
    RecordDialogMacros macros;
    orvia::ScopedService<orvia::ui::IMacroChoices> installed(&macros);
    orvia::RecordDialogSetup setup;
    setup.macro = QStringLiteral("old");
    CRecordDialog dialog(setup);
    QComboBox* choice = dialog.MacroChoiceField();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->count(), 2);
    choice->setCurrentIndex(1);
    Q_EMIT choice->activated(1);
    EXPECT_EQ(dialog.MacroField()->toPlainText(), QStringLiteral("Orvia.Status = \"Outro\""));
    EXPECT_TRUE(dialog.Choice().storeMacro);
}
