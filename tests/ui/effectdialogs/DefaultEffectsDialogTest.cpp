// "Configure Default Effects" as the operator reaches it: the canvas view's
// "Set up default effect." (forwarded to it from the main window's
// Configuration menu) runs the dialog on the current output's default cut
// effects; a kind chosen in a list replaces that effect on the outputs, a
// kind's "Configure" edits its parameters, OK applies the choices (the
// drawn-last flags, the Static lengths) and the view keeps them in the
// "CutEffects" settings; Cancel keeps the settings; Record writes a
// default-effect file; an output whose effects go while the dialog is open
// closes it.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/MessageFrame.h"
#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectFactory.h"
#include "effects/cuts/CutHingeParams.h"
#include "effects/cuts/CutPushParams.h"
#include "effects/cuts/CutWipeParams.h"
#include "gl/CS.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/MainMenuBar.h"
#include "ui/effectdialogs/CutEffectDlg.h"
#include "ui/effectdialogs/CutKindDlg.h"
#include "ui/effectdialogs/DefaultEffectsEditor.h"
#include "ui/effectdialogs/EaseDlg.h"
#include "ui/controls/TimeCode.h"
#include "views/CanvasOutputs.h"
#include "views/DefaultEffectsSetup.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvia::test {
namespace {

using namespace orvia::cmd;
using ui::CCutEffectDlg;

const CS kCanvas(720, 486, 9, 10, 0, 0, 29.97f);

QString Stored(const char* name)
{
    const auto value = orvia::ServiceOrDefault<CRegistryStore>().GetValue(QStringLiteral("CutEffects"), QString::fromLatin1(name));
    return value ? value->text : QStringLiteral("<none>");
}

class DefaultEffectsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        static const bool registered = [] {
            RegisterCameraAndLightPrimitives();
            return true;
        }();
        (void)registered;
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("CutEffects"));
        m_factoryService = std::make_unique<ScopedService<IOutputCutEffectFactory>>(&m_factory);
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_editor = std::make_unique<ui::CDefaultEffectsEditor>([this](QDialog& dialog) {
            if (auto* cut = dynamic_cast<CCutEffectDlg*>(&dialog))
                return m_onCut ? m_onCut(*cut) : static_cast<int>(QDialog::Rejected);
            if (auto* kind = dynamic_cast<ui::CCutKindDlg*>(&dialog))
                return m_onKind ? m_onKind(*kind) : static_cast<int>(QDialog::Rejected);
            if (auto* ease = dynamic_cast<ui::CEaseDlg*>(&dialog))
                return m_onEase ? m_onEase(*ease) : static_cast<int>(QDialog::Rejected);
            return static_cast<int>(QDialog::Rejected);
        });
        m_dialogService = std::make_unique<ScopedService<views::IDefaultEffectsDialog>>(m_editor.get());
        m_editorService = std::make_unique<ScopedService<IOutputEffectEditor>>(m_editor.get());
        ASSERT_TRUE(m_buffer->SetCutEffectIn(QStringLiteral("Wipe")));
        ASSERT_TRUE(m_buffer->SetCutEffectOut(QStringLiteral("Dissolve")));
    }
    void TearDown() override
    {
        m_editorService.reset();
        m_dialogService.reset();
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
        m_factoryService.reset();
    }
    CCutEffect* Effect(bool out) const { return dynamic_cast<CCutEffect*>(m_buffer->GetDefaultCutEffect(out)); }
    static int Accept(QDialog& dialog)
    {
        dialog.accept();
        return dialog.result();
    }

    CCutEffectFactory m_factory;
    std::unique_ptr<ScopedService<IOutputCutEffectFactory>> m_factoryService;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    std::unique_ptr<CMfcglView> m_view;
    std::unique_ptr<ui::CDefaultEffectsEditor> m_editor;
    std::unique_ptr<ScopedService<views::IDefaultEffectsDialog>> m_dialogService;
    std::unique_ptr<ScopedService<IOutputEffectEditor>> m_editorService;
    std::function<int(CCutEffectDlg&)> m_onCut;
    std::function<int(ui::CCutKindDlg&)> m_onKind;
    std::function<int(ui::CEaseDlg&)> m_onEase;
};

TEST_F(DefaultEffectsDialog, TheCommandIsTheViewsReachedFromTheConfigurationMenu)
{
    EXPECT_TRUE(CMfcglView::HandlesCommand(ID_DEFAULT_EFFECT_SETUP));
    const ui::CanvasForward forward = ui::CanvasForwardOf(ID_DEFAULT_EFFECT_SETUP);
    EXPECT_EQ(forward.postedId, ID_DEFAULT_EFFECT_SETUP);
    EXPECT_TRUE(forward.generic);
    std::vector<uint32_t> run;
    CMainMenuBar::Hooks hooks;
    hooks.run = [&run](uint32_t command) {
        run.push_back(command);
        return true;
    };
    hooks.enabled = [](uint32_t) { return true; };
    CMainMenuBar bar(hooks, nullptr, nullptr);
    ASSERT_NE(bar.ConfigurationMenu(), nullptr);
    QAction* item = nullptr;
    for (QAction* action : bar.ConfigurationMenu()->actions())
        item = action->data().toUInt() == ID_DEFAULT_EFFECT_SETUP ? action : item;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Default &Effect"));
    item->trigger();
    EXPECT_EQ(run, std::vector<uint32_t>{ID_DEFAULT_EFFECT_SETUP});
}

// The dialog shows the current output's pair; both drawn last at first, the
// effect out is shown drawn last and the boxes are exclusive.
TEST_F(DefaultEffectsDialog, TheDialogShowsTheOutputsPairAndItsRenderLastBoxesAreExclusive)
{
    int shown = 0;
    m_onCut = [&](CCutEffectDlg& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configure Default Effects"));
        EXPECT_EQ(dialog.KindList(CCutEffectDlg::kIn)->currentText(), QStringLiteral("Wipe"));
        EXPECT_EQ(dialog.KindList(CCutEffectDlg::kOut)->currentText(), QStringLiteral("Dissolve"));
        EXPECT_EQ(dialog.KindList(CCutEffectDlg::kIn)->count(), 7);
        EXPECT_TRUE(dialog.RenderLastBox(CCutEffectDlg::kOut)->isChecked());
        EXPECT_FALSE(dialog.RenderLastBox(CCutEffectDlg::kIn)->isChecked());
        dialog.RenderLastBox(CCutEffectDlg::kIn)->click();
        EXPECT_FALSE(dialog.RenderLastBox(CCutEffectDlg::kOut)->isChecked());
        EXPECT_EQ(dialog.FileField()->text(), m_document->GetMessagePathName());
        return Accept(dialog);
    };
    m_view->OnCommand(ID_DEFAULT_EFFECT_SETUP);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Effect(false)->Params().m_bPrimary) << "the effect in is drawn last now";
    EXPECT_FALSE(Effect(true)->Params().m_bPrimary);
    EXPECT_EQ(Effect(false)->GetPictureWidth(), m_buffer->GetWidth());
    EXPECT_TRUE(Effect(false)->IsArmed()) << "set up on the output for its next cut";
    EXPECT_TRUE(Effect(true)->IsArmed());
    EXPECT_EQ(Stored("EFFECT IN"), QStringLiteral("Wipe"));
    EXPECT_EQ(Stored("EFFECT OUT"), QStringLiteral("Dissolve"));
}

// A kind chosen in a list replaces the output's effect at once, with the
// length the direction had; "Configure" only for kinds with parameters; OK
// gives a Static effect the length the other direction asks of it.
TEST_F(DefaultEffectsDialog, AChosenKindReplacesTheEffectAndAStaticOneTakesItsLengthFromTheOther)
{
    struct Case
    {
        const char* in;  // the kind chosen for the effect in ("" keeps Wipe)
        const char* out; // the kind chosen for the effect out ("" keeps Dissolve)
        int32_t otherFrames; // the other direction's length before the dialog
        const char* staticSide;
        int32_t staticFrames;
    };
    const Case cases[] = {
        {"Static", "", 20, "in", 20},
        {"", "Static", 0, "out", 0},
        {"", "Static", 9, "out", 8},
        {"Static", "None", 20, "in", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << "/" << c.out << " " << c.otherFrames);
        ASSERT_TRUE(m_buffer->SetCutEffectIn(QStringLiteral("Wipe")));
        ASSERT_TRUE(m_buffer->SetCutEffectOut(QStringLiteral("Dissolve")));
        const bool staticIn = c.staticSide[0] == 'i';
        Effect(staticIn)->SetLength(c.otherFrames);
        m_onCut = [&](CCutEffectDlg& dialog) {
            for (int direction : {CCutEffectDlg::kIn, CCutEffectDlg::kOut}) {
                const char* kind = direction == CCutEffectDlg::kIn ? c.in : c.out;
                if (kind[0] == 0)
                    continue;
                dialog.KindList(direction)->setCurrentText(QString::fromLatin1(kind));
                const QString made = m_buffer->GetDefaultCutEffect(direction == CCutEffectDlg::kOut)
                                         ? m_buffer->GetDefaultCutEffect(direction == CCutEffectDlg::kOut)->GetName()
                                         : QStringLiteral("None");
                EXPECT_EQ(made, QString::fromLatin1(kind)) << "replaced at once";
                EXPECT_FALSE(dialog.ConfigureButton(direction)->isEnabled());
                EXPECT_EQ(dialog.RenderLastBox(direction)->isEnabled(), QString::fromLatin1(kind) != "None");
            }
            return Accept(dialog);
        };
        EXPECT_EQ(views::SetupDefaultEffects(*m_view), 0);
        CCutEffect* stat = Effect(!staticIn);
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->GetName(), QStringLiteral("Static"));
        EXPECT_EQ(stat->GetLength(), c.staticFrames);
        EXPECT_EQ(Stored(staticIn ? "EFFECT IN" : "EFFECT OUT"), QStringLiteral("Static"));
    }
}

// "Configure" on a kind edits the output's effect; Cancel of the dialog
// itself keeps the settings as they were.
TEST_F(DefaultEffectsDialog, ConfigureEditsTheKindsParametersAndCancelKeepsTheSettings)
{
    ASSERT_TRUE(m_buffer->SetCutEffectIn(QStringLiteral("Push")));
    m_buffer->SetupEffect(nullptr);
    ASSERT_TRUE(Effect(false)->IsArmed());
    m_onKind = [](ui::CCutKindDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Push Configuration"));
        EXPECT_EQ(dialog.Directions()->buttons().size(), 10);
        EXPECT_EQ(dialog.Directions()->button(7)->text(), QStringLiteral("Upper Right"));
        EXPECT_TRUE(dialog.Directions()->button(1)->isChecked()) << "Left, the default";
        EXPECT_EQ(dialog.EdgeSize(), nullptr);
        dialog.Directions()->button(7)->click();
        dialog.FadeBox()->setChecked(true);
        dialog.DurationField()->SetFrames(12);
        return Accept(dialog);
    };
    m_onCut = [](CCutEffectDlg& dialog) {
        EXPECT_TRUE(dialog.ConfigureButton(CCutEffectDlg::kIn)->isEnabled());
        dialog.ConfigureButton(CCutEffectDlg::kIn)->click();
        EXPECT_EQ(dialog.GetFrames(CCutEffectDlg::kIn), 12);
        dialog.reject();
        return dialog.result();
    };
    EXPECT_EQ(views::SetupDefaultEffects(*m_view), 1) << "not applied";
    EXPECT_EQ(Stored("EFFECT IN"), QStringLiteral("<none>"));
    EXPECT_EQ(Effect(false)->GetDirection(), QStringLiteral("Upper Right"));
    EXPECT_TRUE(Effect(false)->GetFade());
    EXPECT_EQ(Effect(false)->GetLength(), 12);
    EXPECT_FALSE(Effect(false)->IsArmed()) << "keyed again over its new length before it runs";
}

// The kinds' own controls: Hinge's orientation, Wipe's edge size, none for
// Dissolve and Static (Static has no ease either).
TEST_F(DefaultEffectsDialog, EachKindsDialogHasItsOwnControls)
{
    struct Case
    {
        const char* kind;
        const char* caption;
        int directions;
        bool orientation;
        bool edge;
        bool ease;
    };
    const Case cases[] = {
        {"Dissolve", "Dissolve Configuration", 0, false, false, true},
        {"Static", "Static Configuration", 0, false, false, false},
        {"Wipe", "Wipe Configuration", 4, false, true, true},
        {"Hinge", "Hinge Configuration", 4, true, false, true},
        {"Page Turn", "Page Turn Configuration", 8, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<CCutEffectParams> params = CCutEffectParams::CreateParams(QString::fromLatin1(c.kind));
        ui::CCutKindDlg dialog(*params, 25.0f, {}, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dialog.Directions() ? dialog.Directions()->buttons().size() : 0, c.directions);
        EXPECT_EQ(dialog.Orientations() != nullptr, c.orientation);
        EXPECT_EQ(dialog.EdgeSize() != nullptr, c.edge);
        EXPECT_EQ(dialog.EaseBox() != nullptr, c.ease);
        if (dialog.Orientations()) {
            EXPECT_EQ(dialog.Directions()->button(1)->text(), QStringLiteral("Top")) << "the word without orientation";
            dialog.Orientations()->button(0)->click();
            dialog.accept();
            EXPECT_EQ(dynamic_cast<const CCutHingeParams&>(dialog.GetParams()).m_nOrientation, 0);
        }
        if (dialog.EdgeSize()) {
            EXPECT_EQ(dialog.EdgeSize()->maximum(), 100);
            dialog.EdgeSize()->setValue(40);
            dialog.accept();
            EXPECT_EQ(dynamic_cast<const CCutWipeParams&>(dialog.GetParams()).m_nSize, 40);
        }
    }
}

// Ease: ticking the box opens "Ease Options" at once; an eased type is taken
// with its time, anything else clears the box and both values.
TEST_F(DefaultEffectsDialog, TheEaseBoxTakesOnlyAnEasedTypeFromTheEaseDialog)
{
    struct Case
    {
        const char* choice; // the type chosen in "Ease Options"
        bool ok;
        int32_t type;
        int32_t time;
        bool ticked;
    };
    const Case cases[] = {
        {"Ease In", true, 3, 5, true},
        {"Ease Out and In", true, 6, 5, true},
        {"No Ease", true, 0, 0, false},
        {"Ease In", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << (c.ok ? " OK" : " Cancel"));
        const std::unique_ptr<CCutEffectParams> params = CCutEffectParams::CreateParams(QStringLiteral("Dissolve"));
        int opened = 0;
        ui::CCutKindDlg dialog(*params, 25.0f,
                               [&](QDialog& shown) {
                                   auto* ease = dynamic_cast<ui::CEaseDlg*>(&shown);
                                   EXPECT_NE(ease, nullptr);
                                   if (!ease)
                                       return static_cast<int>(QDialog::Rejected);
                                   ++opened;
                                   ease->TypeBox()->setCurrentText(QString::fromLatin1(c.choice));
                                   ease->SetEaseTime(5);
                                   if (!c.ok)
                                       return static_cast<int>(QDialog::Rejected);
                                   return Accept(*ease);
                               },
                               nullptr);
        EXPECT_FALSE(dialog.OptionsButton()->isEnabled());
        dialog.EaseBox()->click();
        EXPECT_EQ(opened, 1) << "opened at once";
        EXPECT_EQ(dialog.EaseBox()->isChecked(), c.ticked);
        EXPECT_EQ(dialog.OptionsButton()->isEnabled(), c.ticked);
        dialog.accept();
        EXPECT_EQ(dialog.GetParams().m_nInterp, c.type);
        EXPECT_EQ(dialog.GetParams().m_nEaseLength, c.time);
        if (c.ticked) {
            // Clearing the box clears both values.
            ui::CCutKindDlg again(dialog.GetParams(), 25.0f, {}, nullptr);
            EXPECT_TRUE(again.EaseBox()->isChecked());
            again.EaseBox()->click();
            again.accept();
            EXPECT_EQ(again.GetParams().m_nInterp, 0);
            EXPECT_EQ(again.GetParams().m_nEaseLength, 0);
        }
    }
}

TEST(TimeCodeField, FramesAreShownAndTypedAsATimeCodeAtTheRate)
{
    struct Case
    {
        const char* text;
        int32_t rate;
        bool ok;
        int32_t frames;
    };
    const Case cases[] = {
        {"00:00:01:05", 30, true, 35}, {"01:00:00:00", 25, true, 90000}, {"12", 30, true, 12},
        {"1:02", 25, true, 27},        {"1:2:3:4:5", 30, false, 0},      {"a", 30, false, 0},
        {"-3", 30, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t frames = -1;
        EXPECT_EQ(ui::CTimeCode::TextToFrames(QString::fromLatin1(c.text), c.rate, &frames), c.ok);
        if (c.ok) {
            EXPECT_EQ(frames, c.frames);
        }
    }
    EXPECT_EQ(ui::CTimeCode::FramesToText(35, 30), QStringLiteral("00:00:01:05"));
    EXPECT_EQ(ui::CTimeCode::FramesToText(90000, 25), QStringLiteral("01:00:00:00"));
}

// Record saves the default effects with the file named, applies them, and
// counts as applied even when the dialog is then cancelled.
TEST_F(DefaultEffectsDialog, RecordWritesADefaultEffectFileOfTheAppliedChoices)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("effects.orv"));
    MessageFrameDefaults frame;
    ScopedService<IMessageFrame> frameService{&frame};
    m_onCut = [&](CCutEffectDlg& dialog) {
        dialog.KindList(CCutEffectDlg::kOut)->setCurrentText(QStringLiteral("Hinge"));
        dialog.FileField()->setText(path);
        dialog.RecordButton()->click();
        dialog.reject();
        return dialog.result();
    };
    EXPECT_EQ(views::SetupDefaultEffects(*m_view), 0) << "Record applied the choices";
    EXPECT_EQ(frame.LastStatusText(), QStringLiteral("Saved Default Effects"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 0x58);
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 0x46);
    const QByteArray wide("H\0i\0n\0g\0e\0", 10); // the settings' text may be UTF-16
    EXPECT_TRUE(bytes.contains("Hinge") || bytes.contains(wide));
    EXPECT_EQ(Stored("EFFECT OUT"), QStringLiteral("Hinge"));
}

// The output lets its effects go while the dialog is open (its GL resources
// are released): the dialog closes without applying rather than edit effects
// that are gone; effects made again at a new size are shown anew.
TEST_F(DefaultEffectsDialog, AnOutputWhoseEffectsGoClosesTheDialogAndOneMadeAgainIsShownAnew)
{
    m_onCut = [&](CCutEffectDlg& dialog) {
        EXPECT_EQ(m_editor->GetOpenDialog(), &dialog);
        m_buffer->SetCutEffectIn(QStringLiteral("Hinge"));
        m_editor->RefreshFrameBuffer(*m_buffer);
        EXPECT_EQ(dialog.KindList(CCutEffectDlg::kIn)->currentText(), QStringLiteral("Hinge"));
        m_buffer->ReleaseCutEffects();
        EXPECT_EQ(dialog.GetFrameBuffer(), nullptr);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.KindList(CCutEffectDlg::kIn)->setCurrentText(QStringLiteral("Push"));
        return dialog.result();
    };
    EXPECT_EQ(views::SetupDefaultEffects(*m_view), 1);
    EXPECT_EQ(m_buffer->GetDefaultCutEffect(false), nullptr) << "the closed dialog made nothing";
    EXPECT_EQ(m_editor->GetOpenDialog(), nullptr);
}

class LineRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    QStringList lines;
};

// While a macro is recorded the applied defaults go into it, the effect out
// first; a dialog left without applying records nothing.
TEST_F(DefaultEffectsDialog, AppliedDefaultsAreRecordedIntoTheMacro)
{
    LineRecorder recorder;
    ScopedService<IMacroRecorder> service{&recorder};
    ASSERT_TRUE(m_buffer->SetCutEffectOut(QStringLiteral("Push")));
    Effect(true)->SetDirection(QStringLiteral("Upper Right"));
    Effect(true)->SetFade(true);
    Effect(true)->SetLength(12);
    Effect(false)->SetLength(1500); // drawn as 15
    bool apply = false;
    m_onCut = [&](CCutEffectDlg& dialog) {
        if (!apply) {
            dialog.reject();
            return dialog.result();
        }
        return Accept(dialog);
    };
    EXPECT_EQ(views::SetupDefaultEffects(*m_view), 1);
    EXPECT_TRUE(recorder.lines.isEmpty());
    apply = true;
    EXPECT_EQ(views::SetupDefaultEffects(*m_view), 0);
    EXPECT_EQ(recorder.lines, (QStringList{
                                  "With FrameBuffer(ActiveFrameBuffer).Effect(\"Default\", false)",
                                  "\t.Type \"Push\"",
                                  "\t.Duration 12",
                                  "\t.Fade 1",
                                  "\t.Direction \"Upper Right\"",
                                  "End With",
                                  "With FrameBuffer(ActiveFrameBuffer).Effect(\"Default\", true)",
                                  "\t.Type \"Wipe\"",
                                  "\t.Duration 15",
                                  "\t.Fade 0",
                                  "\t.Direction \"Right\"",
                                  "End With",
                              }));
}

} // namespace
} // namespace orvia::test
