// "Safe Title Adjust" over a main frame: Reset, Center and the percentages
// on the canvas's size, every change reaching the main frame at once,
// Cancel putting back what the main frame had, ".saf" files saved and
// recalled through the file dialogs and refused when newer, and the dialog
// opened from the main window's Configuration menu.

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/SafeTitleFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/SafeTitleAdjustDlg.h"
#include "ui/controls/SpinEditBase.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using SafeTitleField = orvia::SafeTitleFile::Field;
using SafeTitleValues = orvia::SafeTitleFile::Values;
using SafeTitleAreaRecord = orvia::CMainFrame::SafeTitleArea;

SafeTitleValues SafeTitleAreaValues(const SafeTitleAreaRecord& area)
{
    return {area.left, area.top, area.width, area.height, area.widthPercent, area.heightPercent};
}

// Answers the next file dialog with `path` (the title it showed goes to `title`).
void AnswerSafeTitleFileDialog(const QString& path, QString* title)
{
    QTimer::singleShot(0, [path, title] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *title = dialog->windowTitle();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

class SafeTitleMacroLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class SafeTitleAdjust : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_frame = std::make_unique<orvia::CMainFrame>(&m_store);
    }
    // The canvas of `width` by `height` with the area given.
    void Canvas(int32_t width, int32_t height, const SafeTitleAreaRecord& area)
    {
        m_frame->SetCanvasResolution(width, height);
        m_frame->SetSafeTitleArea(area);
    }

    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("settings.reg")};
    std::unique_ptr<orvia::CMainFrame> m_frame;
};

TEST_F(SafeTitleAdjust, ResetCenterAndThePercentagesFollowTheCanvasSize)
{
    Canvas(1920, 1080, {10.0f, 20.0f, 300.0f, 200.0f, 0.0f, 0.0f});
    CSafeTitleAdjust dialog(m_frame.get(), nullptr);
    EXPECT_FLOAT_EQ(dialog.CurrentValues()[SafeTitleField::kWidthPercent], 300.0f * 100.0f / 1920.0f)
        << "the percentages start from the sizes";
    EXPECT_EQ(dialog.Control(SafeTitleField::kLeft)->maximum(), 1920.0);
    EXPECT_EQ(dialog.Control(SafeTitleField::kHeight)->maximum(), 1080.0);
    EXPECT_EQ(dialog.Control(SafeTitleField::kHeightPercent)->maximum(), 100.0);

    dialog.OnReset();
    const SafeTitleValues reset{192.0f, 108.0f, 1536.0f, 864.0f, 80.0f, 80.0f};
    EXPECT_EQ(dialog.CurrentValues(), reset);
    EXPECT_EQ(SafeTitleAreaValues(m_frame->GetSafeTitleArea()), reset);
    EXPECT_EQ(dialog.Control(SafeTitleField::kWidth)->value(), 1536.0);

    // Center keeps the size and centres it.
    dialog.Control(SafeTitleField::kLeft)->setValue(0.0);
    dialog.Control(SafeTitleField::kTop)->setValue(0.0);
    EXPECT_EQ(m_frame->GetSafeTitleArea().left, 0.0f) << "a change reaches the main frame at once";
    dialog.OnCenter();
    EXPECT_EQ(m_frame->GetSafeTitleArea().left, 192.0f);
    EXPECT_EQ(m_frame->GetSafeTitleArea().top, 108.0f);
    EXPECT_EQ(dialog.Control(SafeTitleField::kLeft)->value(), 192.0);

    // A width sets its percentage, and a percentage its width.
    dialog.Control(SafeTitleField::kWidth)->setValue(960.0);
    EXPECT_EQ(dialog.Control(SafeTitleField::kWidthPercent)->value(), 50.0);
    dialog.Control(SafeTitleField::kHeightPercent)->setValue(25.0);
    EXPECT_EQ(dialog.Control(SafeTitleField::kHeight)->value(), 270.0);
    EXPECT_EQ(m_frame->GetSafeTitleArea().height, 270.0f);
    EXPECT_EQ(m_frame->GetSafeTitleArea().heightPercent, 80.0f) << "percentages are written by OK, Reset, Center";
}

TEST_F(SafeTitleAdjust, HalfTheWidthOfA720PixelCanvasIs360)
{
    Canvas(720, 486, {72.0f, 48.0f, 576.0f, 389.0f, 80.0f, 80.0f});
    CSafeTitleAdjust dialog(m_frame.get(), nullptr);
    dialog.Control(SafeTitleField::kWidthPercent)->setValue(50.0);
    EXPECT_EQ(dialog.CurrentValues()[SafeTitleField::kWidth], 360.0f);
    EXPECT_EQ(dialog.Control(SafeTitleField::kWidth)->value(), 360.0);
    EXPECT_EQ(m_frame->GetSafeTitleArea().width, 360.0f);
    dialog.accept();
    EXPECT_EQ(m_frame->GetSafeTitleArea().widthPercent, 50.0f) << "OK writes all six";
}

TEST_F(SafeTitleAdjust, CancelPutsBackWhatTheMainFrameHadAtTheOpening)
{
    const SafeTitleAreaRecord opening{5.5f, 6.25f, 576.0f, 389.0f, 0.0f, 0.0f};
    Canvas(720, 486, opening);
    CSafeTitleAdjust dialog(m_frame.get(), nullptr);
    dialog.Control(SafeTitleField::kLeft)->setValue(100.0);
    dialog.Control(SafeTitleField::kHeightPercent)->setValue(10.0);
    dialog.OnReset();
    ASSERT_NE(SafeTitleAreaValues(m_frame->GetSafeTitleArea()), SafeTitleAreaValues(opening));
    dialog.reject();
    EXPECT_EQ(SafeTitleAreaValues(m_frame->GetSafeTitleArea()), SafeTitleAreaValues(opening));
    EXPECT_EQ(dialog.Control(SafeTitleField::kLeft)->value(), 5.5);
}

TEST_F(SafeTitleAdjust, SaveAndRecallGoThroughTheFileDialogsAndANewerFileChangesNothing)
{
    Canvas(1920, 1080, {192.5f, 108.25f, 1536.0f, 864.0f, 80.0f, 80.0f});
    CSafeTitleAdjust dialog(m_frame.get(), nullptr);
    const QString path = QString::fromStdString(m_dir.file("lower.saf"));
    QString title;
    AnswerSafeTitleFileDialog(path, &title);
    dialog.OnSave();
    EXPECT_EQ(title, QStringLiteral("Save Safe Title"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), static_cast<qint64>(orvia::SafeTitleFile::kFileBytes));
    saved.close();

    // Changed, then recalled: the saved values come back exactly, and the
    // recall is recorded as the open of the file.
    dialog.OnReset();
    SafeTitleMacroLines macros;
    orvia::ScopedService<orvia::IMacroRecorder> macroService(&macros);
    AnswerSafeTitleFileDialog(path, &title);
    dialog.OnRecall();
    EXPECT_EQ(title, QStringLiteral("Recall Safe Title"));
    EXPECT_EQ(macros.lines, std::vector<QString>{QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path)});
    const SafeTitleValues stored{192.5f, 108.25f, 1536.0f, 864.0f, 80.0f, 80.0f};
    EXPECT_EQ(SafeTitleAreaValues(m_frame->GetSafeTitleArea()), stored);
    EXPECT_EQ(dialog.Control(SafeTitleField::kTop)->value(), 108.25);

    // A file of version 2, a short file and an empty path leave every value.
    const QString newer = QString::fromStdString(m_dir.file("newer.saf"));
    const QString shortFile = QString::fromStdString(m_dir.file("short.saf"));
    {
        QFile file(newer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes = QByteArray::fromStdString(orvia::SafeTitleFile::Encode({1, 2, 3, 4, 5, 6}));
        bytes[0] = 2;
        file.write(bytes);
        QFile cut(shortFile);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(20));
    }
    for (const QString& refused : {newer, shortFile, QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(dialog.LoadFile(refused));
        EXPECT_EQ(SafeTitleAreaValues(m_frame->GetSafeTitleArea()), stored);
        EXPECT_EQ(dialog.CurrentValues(), stored);
    }
}

TEST_F(SafeTitleAdjust, TheConfigurationMenuOpensTheDialogOnTheFirstUseValues)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    CMainFrameWnd window(*m_frame);
    ASSERT_TRUE(window.OnCreate());
    m_frame->SetCanvasResolution(720, 486);
    m_frame->SetSafeTitleArea({});
    SafeTitleValues shown{};
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CSafeTitleAdjust*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->CurrentValues();
        dialog->Control(SafeTitleField::kLeft)->setValue(40.0);
        dialog->accept();
    });
    EXPECT_TRUE(window.GetMenuBar()->Choose(window.GetMenuBar()->ConfigurationMenu(), orvia::cmd::ID_SAFE_TITLE_ADJUST));
    EXPECT_EQ(shown[SafeTitleField::kWidth], 576.0f);
    EXPECT_EQ(shown[SafeTitleField::kHeight], 389.0f);
    EXPECT_FLOAT_EQ(shown[SafeTitleField::kWidthPercent], 80.0f) << "576 of 720";
    EXPECT_EQ(m_frame->GetSafeTitleArea().left, 40.0f);

    // Run as a configuration command: 1 when cancelled.
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<CSafeTitleAdjust*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_EQ(window.RunConfigureCommand(orvia::cmd::ID_SAFE_TITLE_ADJUST), 1);
    EXPECT_EQ(m_frame->GetSafeTitleArea().left, 40.0f);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
}

} // namespace
