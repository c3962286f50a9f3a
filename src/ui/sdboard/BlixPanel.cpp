#include "ui/sdboard/BlixPanel.h"

#include "document/TimelineDoc.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "output/sdboard/SqueezeBoards.h"
#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/sdboard/transfer/TransferFiles.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameWnd.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"
#include "ui/sdboard/VideoCaptureDialogRunner.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QTimerEvent>

#include <chrono>
#include <cstring>
#include <thread>

namespace orvia::ui {

namespace {

constexpr int32_t kBlixPanelSettleMs = 10;
constexpr const char* kBlixPanelChannel = "BLIXCmd";

} // namespace

CBlixPanel::CBlixPanel(QWidget* parent, Environment environment)
    : QDialog(parent), m_environment(std::move(environment)),
      m_graphics(std::make_unique<SqueezeGraphic[]>(kSqueezeSlots))
{
    setWindowTitle(QStringLiteral("BlixPanel"));
    setObjectName(QStringLiteral("BlixPanel"));
    setAttribute(Qt::WA_DontShowOnScreen);
    Initialise();
}

CBlixPanel::~CBlixPanel()
{
    // The window goes: the effect settings go to the registry, and the
    // boards' crawl and roll transfer files from the system drive.
    ExchangeSettings(false);
    CTransferFiles::DeleteAll(orvia::ServiceOrDefault<PathService>());
    delete m_quickTool.data();
}

void CBlixPanel::Initialise()
{
    m_readNext = false;
    m_effects.SetDefaults();
    ExchangeSettings(true);
    m_modeFlag = false;
    std::memset(m_graphics.get(), 0, sizeof(SqueezeGraphic) * kSqueezeSlots);
    m_currentSlot = 0;
    m_boardPoll = false;
}

bool CBlixPanel::ExchangeSettings(bool load)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (load)
        return m_effects.Load(store, GetCurrentBoardNum());
    m_effects.Store(store, GetCurrentBoardNum());
    return false;
}

bool CBlixPanel::SetBoardSetup(const std::array<uint32_t, kBoardSetupWords>& words)
{
    m_boardSetup = words;
    return true;
}

CFrameBufferMgr* CBlixPanel::GetFrameBufferMgr()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
}

int32_t CBlixPanel::GetCurrentBoardNum()
{
    CFrameBufferMgr* manager = GetFrameBufferMgr();
    auto* board = manager ? dynamic_cast<CFrameBufferKor*>(manager->GetCurrentFrameBuffer()) : nullptr;
    return board ? board->GetBoardNum() : -1;
}

int32_t CBlixPanel::BoardPollTimerId(int32_t board)
{
    return static_cast<int32_t>(static_cast<int16_t>(board)) | kBoardPollTimerBase;
}

void CBlixPanel::Sleep(int32_t milliseconds) const
{
    if (m_environment.sleep)
        m_environment.sleep(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::optional<bool> CBlixPanel::IsBoardBusy(int32_t board) const
{
    if (m_environment.boardBusy)
        return m_environment.boardBusy(board);
    CFrameBufferMgr* manager = GetFrameBufferMgr();
    auto* sdBoard = manager ? dynamic_cast<CFrameBufferKor*>(manager->FindFrameBuffer(board)) : nullptr;
    CBlixInterface* channel = sdBoard ? sdBoard->Interface() : nullptr;
    if (!channel)
        return std::nullopt;
    bool busy = true;
    // A failed read counts as busy: the wait goes on until the time-out.
    if (!channel->GetInfo(&busy))
        return true;
    return busy;
}

void CBlixPanel::StopBoardTimer(int32_t id)
{
    // No board poll timer runs in this program; the stop is logged so that a
    // board's idle report can be followed in the log.
    CLogger::Instance().Log(1, kBlixPanelChannel, "Board poll timer 0x%X stopped", static_cast<uint32_t>(id));
}

bool CBlixPanel::WaitBoardIdle(int32_t board, int32_t poll, int32_t timeout, bool* timedOut)
{
    if (board == -1)
        board = GetCurrentBoardNum();
    if (board < 0)
        return false;
    if (timedOut)
        *timedOut = false;
    Sleep(kBlixPanelSettleMs);
    // A board that is no SD board cannot report idle: it is not waited for
    // (waiting would hold the user-interface thread for the whole time-out).
    if (!IsBoardBusy(board).has_value())
        return false;
    int32_t waited = 0;
    for (;;) {
        const std::optional<bool> busy = IsBoardBusy(board);
        if (!busy.has_value() || !*busy)
            break;
        Sleep(poll);
        waited += poll;
        if (waited > timeout) {
            if (timedOut)
                *timedOut = true;
            return true;
        }
    }
    m_boardPoll = false;
    StopBoardTimer(BoardPollTimerId(board));
    return false;
}

void CBlixPanel::timerEvent(QTimerEvent* event)
{
    killTimer(event->timerId());
    QDialog::timerEvent(event);
}

std::unique_ptr<ISqueezeBoardAccess> CBlixPanel::MakeBoardAccess() const
{
    if (m_environment.boards)
        return m_environment.boards();
    return std::make_unique<CSqueezeBoards>(GetFrameBufferMgr());
}

bool CBlixPanel::RunSqueezebackEffect(int32_t number)
{
    if (!m_quickTool)
        return false;
    return m_quickTool->OnPlayRequest(number);
}

CDialogLESQZKwikTool* CBlixPanel::QuickTool() const
{
    return m_quickTool.data();
}

QWidget* CBlixPanel::VideoCaptureDialog()
{
    auto* capture = dynamic_cast<CVideoCaptureDialogRunner*>(orvia::Service<orvia::IVideoCaptureDialog>());
    return capture ? capture->Dialog() : nullptr;
}

QWidget* CBlixPanel::SqueezeQuickKeysDialog()
{
    return m_quickTool.data();
}

void CBlixPanel::ShowQuickTool(bool show)
{
    if (m_quickTool) {
        m_quickTool->Refresh();
        m_quickTool->setVisible(show);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    m_quickTool = new CDialogLESQZKwikTool(*this, kQuickToolLines);
    m_quickTool->setAttribute(Qt::WA_DeleteOnClose, false);
    m_quickTool->Open();
    // The main window places it from its stored "Squeeze Quick Keys" layout.
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(parentWidget()))
        frame->PlaceSqueezeQuickKeys(nullptr);
    if (!m_quickTool->isVisible() && focus)
        focus->setFocus();
}

bool CBlixPanel::FocusCanvasView()
{
    QWidget* view = nullptr;
    if (m_environment.canvasView) {
        view = m_environment.canvasView();
    } else if (auto* frame = dynamic_cast<CMainFrameWnd*>(parentWidget())) {
        view = frame->GetCanvasView();
    }
    if (!view)
        return false;
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

void CBlixPanel::RefreshQuickTool()
{
    if (m_quickTool)
        m_quickTool->Refresh();
}

bool CBlixPanel::RefreshQuickToolFrom(const QString& path)
{
    return m_quickTool && m_quickTool->Refresh(path.toStdString());
}

void CBlixPanel::RunSqueezebackPanel()
{
    if (m_runSqueezebackPanel)
        m_runSqueezebackPanel();
}

void CBlixPanel::ShowFileError(const std::string& text)
{
    orvia::ServiceOrDefault<PromptService>().Prompt(
        PromptRequest::FromType(QString::fromStdString(text), MB_OK | MB_ICONEXCLAMATION));
}

std::string CBlixPanel::SettingsPath() const
{
    const std::string folder =
        m_environment.messageFolder ? m_environment.messageFolder() : orvia::ServiceOrDefault<PathService>().MessagesFolder();
    return CSqueezeFiles::PathIn(folder, CSqueezeFiles::kSettingsFileName);
}

std::string CBlixPanel::GraphicsPath() const
{
    const std::string folder =
        m_environment.messageFolder ? m_environment.messageFolder() : orvia::ServiceOrDefault<PathService>().MessagesFolder();
    return CSqueezeFiles::PathIn(folder, CSqueezeFiles::kGraphicsFileName);
}

bool CBlixPanel::LoadSqueezeSettings(int32_t board, int32_t slot, SqueezeSettings& record)
{
    std::string error;
    const bool read = CSqueezeFiles::ReadSettings(SettingsPath(), board, slot, record, &error);
    if (!error.empty())
        ShowFileError(error);
    return read;
}

bool CBlixPanel::LoadSqueezeGraphic(int32_t slot, SqueezeGraphic& record)
{
    std::string error;
    const bool read = CSqueezeFiles::ReadGraphic(GraphicsPath(), slot, record, &error);
    if (!error.empty())
        ShowFileError(error);
    return read;
}

bool CBlixPanel::SaveSqueezeSettings(int32_t board, int32_t slot, SqueezeSettings& record)
{
    std::string error;
    const bool written = CSqueezeFiles::WriteSettings(SettingsPath(), board, slot, record, &error);
    if (!error.empty())
        ShowFileError(error);
    return written;
}

bool CBlixPanel::SaveSqueezeGraphic(int32_t slot, SqueezeGraphic& record)
{
    std::string error;
    const bool written = CSqueezeFiles::WriteGraphic(GraphicsPath(), slot, record, &error);
    if (!error.empty())
        ShowFileError(error);
    return written;
}

std::array<SqueezeGraphic*, kSqueezeSlots> CBlixPanel::Graphics()
{
    std::array<SqueezeGraphic*, kSqueezeSlots> graphics{};
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot)
        graphics[static_cast<size_t>(slot)] = &Graphic(slot);
    return graphics;
}

} // namespace orvia::ui
