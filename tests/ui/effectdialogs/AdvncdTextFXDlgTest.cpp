// "Advanced Text Effects" on a text window, opened from the "Effects" page:
// the eleven presets and the effects folder's files in its list, the
// default travel by canvas width, a changed preset entered under "Custom
// Effect 1" then 2, -1 fields keeping what the dialog shows, records
// applied once (the same records again do nothing) with the transformation
// fitted, and ".tfx" files saved and recalled (a damaged one changes
// nothing).

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/ports/DocumentView.h"
#include "effects/textfx/AdvncdTextFX.h"
#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/output/TextWindowSetup.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"

#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TextFX = TextFXParams;

class AdvancedTextEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        window = new CWindow2D;
        orvia::test::PrepareText(*window, 320, 80, QStringLiteral("Hello world"));
        node = new CNode(window, nullptr, true);
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        CAdvncdTextFXDlg::SetEffectsFolder(QString::fromStdString(dir.path()));
    }
    void TearDown() override
    {
        CAdvncdTextFXDlg::SetEffectsFolder(QString());
        node->Release();
    }
    static void Choose(CAdvncdTextFXDlg& dialog, const QString& name)
    {
        const int index = dialog.EffectList()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        dialog.EffectList()->setCurrentIndex(index);
        dialog.OnSelectEffect(index);
    }

    orvia::test::TempDir dir;
    orvia::PromptCollector prompts;
    CWindow2D* window = nullptr;
    CNode* node = nullptr;
};

TEST_F(AdvancedTextEffects, ThePageOpensItForATextWindowWithThePresets)
{
    class Canvas : public orvia::IDocumentView
    {
    public:
        void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
        bool IsCanvasView() const override { return true; }
    } canvas;
    CTimelineDoc document;
    document.AddView(&canvas);
    {
        CEffectsPropPage page(&document);
        page.show();
        page.SetSelectedObject(window);
        ASSERT_TRUE(page.TextEffectsButton()->isVisible());
        page.TextEffectsButton()->click();
        CAdvncdTextFXDlg* dialog = page.TextEffectsDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(CAdvncdTextFXDlg::kTitle));
        ASSERT_GE(dialog->EffectList()->count(), 11);
        EXPECT_EQ(dialog->EffectList()->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(dialog->EffectList()->itemText(10), QStringLiteral("Zoom Out"));
        EXPECT_EQ(dialog->DefaultOffset(), 45) << "no 720-pixel canvas";
        page.SetSelectedObject(nullptr);
        EXPECT_FALSE(page.TextEffectsButton()->isVisible());
    }
    document.RemoveView(&canvas);
    CAdvncdTextFXDlg narrow(window, 720);
    EXPECT_EQ(narrow.DefaultOffset(), 35);
    EXPECT_EQ(narrow.OffsetField()->value(), 35);
}

// The canvas view the dialog plays and stops.
class PlayingCanvas : public orvia::ICanvasView
{
public:
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override
    {
        ++plays;
        playing = true;
        return true;
    }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t) override {}
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void ActivateFrame() override {}
    bool IsFrameBufferPlaying() const override { return playing; }
    void PostStopCommand() override { ++stops; }
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t*, int32_t*) const override { return false; }
    bool playing = false;
    int plays = 0;
    int stops = 0;
};

// "E&xecute" in the dialog the page opens applies the effect to the text
// window and plays the canvas; ESC while it plays sends the stop command
// and the dialog stays, as does "Stop"; ESC with the canvas still closes.
TEST_F(AdvancedTextEffects, ExecutePlaysTheCanvasAndEscapeStopsItWhilePlaying)
{
    PlayingCanvas canvas;
    orvia::ScopedService<orvia::ICanvasView> installed(&canvas);
    CTimelineDoc document;
    CEffectsPropPage page(&document);
    page.show();
    page.SetSelectedObject(window);
    page.TextEffectsButton()->click();
    CAdvncdTextFXDlg* dialog = page.TextEffectsDialog();
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, QStringLiteral("Slide Right"));
    ASSERT_NE(dialog->ExecuteButton(), nullptr);
    EXPECT_EQ(dialog->ExecuteButton()->text(), QStringLiteral("E&xecute"));
    dialog->ExecuteButton()->click();
    EXPECT_EQ(dialog->GetApplyCount(), 1);
    EXPECT_EQ(canvas.plays, 1);

    auto escape = [dialog] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
    };
    escape();
    EXPECT_EQ(canvas.stops, 1);
    EXPECT_TRUE(dialog->isVisible()) << "ESC while the canvas plays stops it";
    dialog->StopButton()->click();
    EXPECT_EQ(canvas.stops, 2);
    EXPECT_TRUE(dialog->isVisible());

    canvas.playing = false;
    escape();
    EXPECT_EQ(canvas.stops, 2);
    EXPECT_FALSE(dialog->isVisible());
}

// The up-down beside "Curre&nt Row" moves the text window's edit row down
// and up, within the window's rows.
TEST_F(AdvancedTextEffects, TheRowUpDownMovesTheEditRow)
{
    orvia::test::PrepareText(*window, 320, 160, QStringLiteral("Top\rBottom"));
    auto& lines = window->LegacyWindow().DLObject();
    lines.CursorUpDown(-10);
    const int top = lines.CurrentRow();
    CAdvncdTextFXDlg dialog(window, 1920);
    ASSERT_NE(dialog.RowStepButton(true), nullptr);
    dialog.RowStepButton(true)->click();
    const int bottom = lines.CurrentRow();
    EXPECT_NE(bottom, top);
    dialog.RowStepButton(true)->click();
    EXPECT_EQ(lines.CurrentRow(), bottom) << "no row below the last";
    dialog.RowStepButton(false)->click();
    EXPECT_EQ(lines.CurrentRow(), top);
    EXPECT_FALSE(dialog.StepTemplate(1)) << "no template in the window's scene";
}

// The two delays are time codes at the main frame's rate: one second typed
// at 29.97 is 30 frames in the record; the page opens the dialog at the
// output's rate.
TEST_F(AdvancedTextEffects, TheDelaysAreTypedAsTimeCodes)
{
    CAdvncdTextFXDlg dialog(window, 1920);
    dialog.SetFrameRate(29.97f);
    using Params = CAdvncdTextFXDlg::Params;
    struct Case
    {
        QSpinBox* field;
        int32_t Params::*delay;
    };
    for (const Case& c : {Case{dialog.CharDelayField(), &Params::nCharDelay},
                          Case{dialog.RowDelayField(), &Params::nRowDelay}}) {
        auto* edit = c.field->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("00:00:01:00"));
        c.field->interpretText();
        EXPECT_EQ(c.field->value(), 30);
        dialog.ExchangeRecord(false);
        EXPECT_EQ(dialog.InRecord().*c.delay, 30);
        c.field->setValue(45);
        EXPECT_EQ(edit->text(), QStringLiteral("00:00:01:15"));
    }
}

TEST_F(AdvancedTextEffects, ASlideIsAppliedOnceWithTheTransformationFitted)
{
    CAdvncdTextFXDlg dialog(window, 1920);
    Choose(dialog, QStringLiteral("Slide Right"));
    dialog.CharDelayField()->setValue(20);
    dialog.DurationField()->setValue(30);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetApplyCount(), 1);
    CWindow2D::TextFXBlock first{};
    CWindow2D::TextFXBlock second{};
    bool onlyWindowWide = false;
    ASSERT_TRUE(window->GetTextFXFor(&first, &second, nullptr, &onlyWindowWide));
    TextFX applied;
    std::memcpy(&applied, first.data(), sizeof applied);
    EXPECT_EQ(applied.nDirection, TextFX::kLeftToRight);
    EXPECT_EQ(applied.nOffset, 45);
    EXPECT_EQ(applied.Name(), QStringLiteral("Slide Right"));
    // 11 characters on one row, 20 frames apart: 220 frames, beyond the 100.
    EXPECT_EQ(node->GetLength(), 220 + 1);
    // The staggered run's end: 11 characters 20 frames apart.
    EXPECT_EQ(dialog.StaggerEndLabel()->text(), QStringLiteral("at frame 220"));
    // The same records again do nothing.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetApplyCount(), 1);
}

TEST_F(AdvancedTextEffects, AChangedPresetBecomesCustomEffectsAndKeepFieldsKeepTheShownValues)
{
    CAdvncdTextFXDlg dialog(window, 1920);
    dialog.CharDelayField()->setValue(7);
    Choose(dialog, QStringLiteral("Drop Down"));
    EXPECT_EQ(dialog.CharDelayField()->value(), 7) << "the preset's -1 keeps the shown delay";
    EXPECT_TRUE(dialog.DirectionButton(TextFX::kTopToBottom)->isChecked());
    dialog.FadeField()->setValue(40);
    dialog.OnOK();
    EXPECT_EQ(dialog.EffectList()->currentText(), QStringLiteral("Custom Effect 1"));
    Choose(dialog, QStringLiteral("Push Up"));
    dialog.KernField()->setValue(12);
    dialog.OnOK();
    EXPECT_EQ(dialog.EffectList()->currentText(), QStringLiteral("Custom Effect 2"));
    EXPECT_EQ(dialog.InRecord().Name(), QStringLiteral("Custom Effect 2"));
}

TEST_F(AdvancedTextEffects, FilesAreSavedListedAndADamagedRecallChangesNothing)
{
    const QString saved = QString::fromStdString(dir.file("Wipe.tfx"));
    {
        CAdvncdTextFXDlg dialog(window, 1920);
        Choose(dialog, QStringLiteral("Kern Left"));
        dialog.EffectList()->setEditText(QStringLiteral("Spread"));
        dialog.SetFileChooser([&](bool save, const QString&) { return save ? saved : QString(); });
        dialog.OnSave();
        ASSERT_TRUE(QFile::exists(saved));
    }
    // A new dialog lists the folder's file.
    CAdvncdTextFXDlg dialog(window, 1920);
    EXPECT_GE(dialog.EffectList()->findText(QStringLiteral("Spread")), 11);
    const int entries = dialog.EffectList()->count();

    const QString damaged = QString::fromStdString(dir.file("Broken.bin"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x00\x00\x00\x20\x01\x00\x00short", 13);
    }
    const TextFX before = dialog.InRecord();
    dialog.SetFileChooser([&](bool, const QString&) { return damaged; });
    prompts.Clear();
    dialog.OnRecall();
    EXPECT_EQ(prompts.Count(), 1u) << "the archive's message";
    EXPECT_EQ(dialog.EffectList()->count(), entries);
    EXPECT_TRUE(dialog.InRecord() == before);

    dialog.SetFileChooser([&](bool, const QString&) { return saved; });
    dialog.OnRecall();
    EXPECT_EQ(dialog.InRecord().Name(), QStringLiteral("Spread"));
    EXPECT_EQ(dialog.InRecord().nKernRate, 10);
}

} // namespace
