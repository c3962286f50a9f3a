#include "app/SdBoardTools.h"

#include "app/MessageKindReaders.h"
#include "mainframe/MainFrame.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/ports/ControlPanel.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/ControlPanelDialogs.h"
#include "ui/sdboard/BlixPanel.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"
#include "ui/sdboard/DialogLESqueezeBack.h"
#include "ui/sdboard/MultiFxDlg.h"
#include "ui/sdboard/SqueezebackFamily.h"
#include "views/ports/SdBoardFamily.h"

namespace orvia {

CSdBoardTools::CSdBoardTools() = default;

CSdBoardTools::~CSdBoardTools()
{
    Stop();
}

void CSdBoardTools::Start(QWidget* mainWindow, CMessageKindReaders* kinds, CFrameBufferMgr* manager)
{
    if (m_panel)
        return;
    ui::CBlixPanel::Environment environment;
    m_panel = std::make_unique<ui::CBlixPanel>(mainWindow, std::move(environment));
    ui::CBlixPanel* panel = m_panel.get();
    panel->SetSqueezebackPanelRunner([panel] { ui::CDialogLESqueezeBack::RunModal(*panel); });
    m_family = std::make_unique<ui::CSqueezebackFamily>(*panel);
    // The legacy board setup words, as the main frame keeps its board setup.
    if (CMainFrame* frame = Service<CMainFrame>()) {
        BoardSetupExtended extended;
        CMainFrame::InitBoardSetup(extended);
        frame->LoadBoardSetup(true, nullptr, &extended);
        BoardSetup legacy;
        legacy.FromExtended(extended);
        std::array<uint32_t, ui::CBlixPanel::kBoardSetupWords> words{};
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<uint32_t>(legacy.words[i]);
        panel->SetBoardSetup(words);
    }
    InstallService<ui::CBlixPanel>(panel);
    InstallService<IControlPanel>(panel);
    InstallService<ui::IControlPanelDialogs>(panel);
    InstallService<views::ISdBoardFamily>(m_family.get());
    if (kinds)
        kinds->Add(filekind::kSqueezeback, [](const QString& path) {
            // Looked up at each read: without the panel a squeeze message is not read.
            ui::CBlixPanel* current = Service<ui::CBlixPanel>();
            return current ? current->LoadSqueezeMessage(path) : 1;
        });
    m_otherTargets = Service<IRecordTargets>();
    InstallService<IRecordTargets>(this);
    // The quick tool is shown once per SD-board output.
    if (manager)
        for (int32_t number = 0; number < manager->GetCount(); ++number)
            if (manager->HasOutputKind(CFrameBufferMgr::kKindSd, number))
                panel->ShowQuickTool(true);
    // The multi-effect dialog, hidden until the Window menu shows it.
    m_multiFx = std::make_unique<ui::CMultiFxDlg>(mainWindow, [manager](int32_t slot) {
        return manager ? manager->FindFrameBuffer(slot) : nullptr;
    });
    InstallService<ui::IMultiFxControl>(m_multiFx.get());
    CLogger::Instance().Log(1, "Main", "Board tools panel made");
}

void CSdBoardTools::Stop()
{
    if (!m_panel)
        return;
    if (Service<ui::IMultiFxControl>() == m_multiFx.get())
        InstallService<ui::IMultiFxControl>(nullptr);
    m_multiFx.reset();
    if (Service<IRecordTargets>() == this)
        InstallService<IRecordTargets>(m_otherTargets);
    m_otherTargets = nullptr;
    if (Service<views::ISdBoardFamily>() == m_family.get())
        InstallService<views::ISdBoardFamily>(nullptr);
    if (Service<ui::IControlPanelDialogs>() == m_panel.get())
        InstallService<ui::IControlPanelDialogs>(nullptr);
    if (Service<IControlPanel>() == m_panel.get())
        InstallService<IControlPanel>(nullptr);
    if (Service<ui::CBlixPanel>() == m_panel.get())
        InstallService<ui::CBlixPanel>(nullptr);
    m_family.reset();
    m_panel.reset();
}

void CSdBoardTools::OnGpi(int32_t number)
{
    ui::CBlixPanel* panel = Service<ui::CBlixPanel>();
    if (ui::CDialogLESQZKwikTool* tool = panel ? panel->QuickTool() : nullptr)
        tool->OnGpi(number);
}

bool CSdBoardTools::OpenSettingsFile(const QString& path)
{
    ui::CBlixPanel* panel = Service<ui::CBlixPanel>();
    // The path as given: file names are case-sensitive here.
    if (!panel || !panel->QuickTool()) {
        CLogger::Instance().Log(3, "Main", "No squeezeback quick tool to read %s", path.toUtf8().constData());
        return false;
    }
    return panel->RefreshQuickToolFrom(path);
}

bool CSdBoardTools::CanRecord(int32_t kind) const
{
    if (kind == kRecordSqueezeback)
        return m_panel != nullptr;
    return m_otherTargets && m_otherTargets->CanRecord(kind);
}

QString CSdBoardTools::TargetName(int32_t kind) const
{
    return m_otherTargets ? m_otherTargets->TargetName(kind) : QString();
}

bool CSdBoardTools::Record(int32_t kind, const QString& path)
{
    if (kind == kRecordSqueezeback)
        return m_panel && m_panel->SaveSqueezeMessage(path);
    return m_otherTargets && m_otherTargets->Record(kind, path);
}

} // namespace orvia
