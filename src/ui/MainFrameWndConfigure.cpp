// The main frame window's Config menu as a controlling client runs it: the
// menu's items read back from the menu bar, and its commands run with
// their dialogs' results; the user profiles' file dialogs and the window's
// part of saving and loading a profile; and the font bar's font names.

#include "ui/MainFrameWnd.h"

#include "ui/ports/ClipFileWindows.h"
#include "ui/ports/ShotBoxDisplay.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/HResult.h"
#include "platform/prompt/PromptService.h"
#include "scene/ports/MacroRecording.h"
#include "ui/FontDlgBar.h"
#include "ui/MainMenuBar.h"
#include "ui/SafeTitleAdjustDlg.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>

namespace {

// The results of a dialog run by a Config command.
constexpr int32_t kDialogOk = 0;
constexpr int32_t kDialogCancelled = 1;

const QString kProfileDefaultSuffix = QStringLiteral("reg");

// The profile dialogs' answer: the file chosen, empty when cancelled. The
// window counts as having a file dialog open meanwhile.
QString ChooseProfileFile(QFileDialog& dialog, const std::function<bool(QFileDialog&)>& answer, bool& open)
{
    open = true;
    bool accepted = false;
    if (answer)
        accepted = answer(dialog);
    else
        accepted = dialog.exec() == QDialog::Accepted;
    open = false;
    if (!accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

} // namespace

QStringList CMainFrameWnd::FontBarNames() const
{
    const auto* fonts = dynamic_cast<const orvia::ui::CFontDlgBar*>(m_fontBar);
    return fonts ? fonts->FontNames() : QStringList();
}

bool CMainFrameWnd::ConfigMenuItems(std::vector<ConfigMenuItem>* items) const
{
    const QMenu* menu = m_menuBar ? m_menuBar->ConfigurationMenu() : nullptr;
    if (!menu)
        return false;
    items->clear();
    for (const QAction* action : menu->actions())
        items->push_back({action->isSeparator() ? QString() : action->text(),
                          action->isSeparator() ? 0u : action->data().toUInt()});
    return true;
}

int32_t CMainFrameWnd::RunConfigureCommand(uint32_t command)
{
    using namespace orvia::cmd;
    if (command != ID_MODIFY_PREFERENCES && command != ID_CONFIGURE_HARDWARE && command != ID_VL_CONFIGURATION &&
        command != ID_GLOBAL_GPIS && command != ID_DEFAULT_EFFECT_SETUP && command != ID_CANVAS_RESOLUTION &&
        command != ID_SAVE_USER_PROFILE && command != ID_LOAD_USER_PROFILE && command != ID_SAFE_TITLE_ADJUST)
        return orvia::E_INVALIDARG;
    // The client's dialogs open over a window that stays in front.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            show();
    }
    switch (command) {
    case ID_MODIFY_PREFERENCES: return m_frame.ModifyPreferences();
    case ID_CONFIGURE_HARDWARE: return m_frame.ConfigureHardware(0);
    case ID_VL_CONFIGURATION: return OnVLConfiguration() ? kDialogOk : kDialogCancelled;
    case ID_GLOBAL_GPIS: return RunGlobalGPIDialog();
    case ID_SAFE_TITLE_ADJUST: return OnAdjustSafeTitle() ? kDialogCancelled : kDialogOk;
    case ID_CANVAS_RESOLUTION: return OnCanvasResolution() ? kDialogOk : kDialogCancelled;
    case ID_SAVE_USER_PROFILE: return OnStoreConfiguration();
    case ID_LOAD_USER_PROFILE: return OnLoadConfiguration();
    default: return ForwardToCanvasView(command) ? kDialogOk : orvia::E_POINTER;
    }
}

// ---- safe title ----

bool CMainFrameWnd::OnAdjustSafeTitle()
{
    orvia::CMainFrame::SafeTitleArea area = m_frame.GetSafeTitleArea();
    if (area.width < 0.0f || area.height < 0.0f) {
        const CSafeTitleAdjust::Values& first = CSafeTitleAdjust::kFirstUseValues;
        area = {first[0], first[1], first[2], first[3], first[4], first[5]};
        m_frame.SetSafeTitleArea(area);
    }
    // Unattended, no dialog opens: nothing changes.
    if (orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
        return true;
    CSafeTitleAdjust dialog(&m_frame, m_canvasView, this);
    return dialog.exec() != QDialog::Accepted;
}

// ---- user profiles ----

QStringList CMainFrameWnd::ProfileFileFilters()
{
    return {QStringLiteral("Orvia User Profiles (*.reg *.orp)"), QStringLiteral("Orvia New User Profile (*.reg)"),
            QStringLiteral("Orvia Old User Profile (*.orp)")};
}

int32_t CMainFrameWnd::OnLoadConfiguration()
{
    QFileDialog dialog(this, QStringLiteral("Load Configuration From:"));
    dialog.setNameFilters(ProfileFileFilters());
    dialog.setDefaultSuffix(kProfileDefaultSuffix);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString path = ChooseProfileFile(dialog, m_profileFileAnswer, m_fileDialogOpen);
    if (path.isEmpty())
        return kDialogCancelled;
    m_frame.LoadUserProfile(path, this);
    orvia::RecordMacroLine(QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path));
    return kDialogOk;
}

int32_t CMainFrameWnd::OnStoreConfiguration()
{
    QFileDialog dialog(this, QStringLiteral("Store Configuration To:"));
    dialog.setNameFilters(ProfileFileFilters());
    dialog.setDefaultSuffix(kProfileDefaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString path = ChooseProfileFile(dialog, m_profileFileAnswer, m_fileDialogOpen);
    if (path.isEmpty())
        return kDialogCancelled;
    m_frame.OnStoreConfig(path, this);
    return kDialogOk;
}

void CMainFrameWnd::SaveLayoutsForSettings()
{
    SaveWindowLayouts();
}

void CMainFrameWnd::SaveWindowsForProfile()
{
    SaveClipFileLayout();
    if (orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>())
        macros->SaveShotBoxLayout();
}

void CMainFrameWnd::ReloadWindowsFromProfile()
{
    m_profileLoading = true;
    const bool mainFramePlaced = RestoreMainFrameLayout();
    // The clip control panels are placed again where the profile keeps them.
    auto* clipPanels = orvia::Service<orvia::ui::IClipFileWindows>();
    if (mainFramePlaced && clipPanels)
        clipPanels->RepositionPanels();
    RestoreCanvasLayout();
    if (orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>())
        macros->ReloadShotBoxLayout();
    // The restored profile brings its palettes: the font bar's swatches follow.
    if (auto* fonts = dynamic_cast<orvia::ui::CFontDlgBar*>(m_fontBar))
        fonts->ReloadSwatches();
    m_profileLoading = false;
    if (QMdiArea* area = findChild<QMdiArea*>()) {
        for (QWidget* child : area->findChildren<QWidget*>())
            child->update();
        area->update();
    }
    if (m_canvasFrame) {
        if (QMdiArea* area = m_canvasFrame->mdiArea())
            area->setActiveSubWindow(m_canvasFrame);
        if (m_canvasView)
            m_canvasView->setFocus();
    }
}
