// CMainFrame's read requests: the remote read, the frame-buffer read, the
// handlers that open a file by number, name or path, and read-next and
// read-previous over a range of numbers.

#include "mainframe/MainFrame.h"

#include "document/ports/MessageNumberBar.h"

#include "document/TimelineDoc.h"
#include "document/ports/CurrentStyle.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/RemoteMessageName.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/EditingViews.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "mainframe/ports/RemoteControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"

#include <QDir>

#include <algorithm>

namespace orvia {

namespace {

bool IsDecimalNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Keeps a preference at a value for one read and puts it back.
class ScopedPreference
{
public:
    ScopedPreference(CPreferences& prefs, PrefInt slot, bool switchOff)
        : m_prefs(prefs), m_slot(slot), m_saved(prefs.Get(slot))
    {
        if (switchOff)
            prefs.Set(slot, 0);
    }
    ~ScopedPreference() { m_prefs.Set(m_slot, m_saved); }
    ScopedPreference(const ScopedPreference&) = delete;
    ScopedPreference& operator=(const ScopedPreference&) = delete;

private:
    CPreferences& m_prefs;
    PrefInt m_slot;
    int32_t m_saved;
};

} // namespace

int32_t CMainFrame::OnRemoteReadRequest(uintptr_t wParam, std::unique_ptr<CReadRequest> request)
{
    (void)wParam;
    if (!request)
        return 0;
    if (!request->path && !request->widePath) {
        // Nothing to read; the sender is released all the same.
        request->SignalCompletion();
        return 0;
    }
    const auto expand = [this](const QString& name) {
        if (IRemoteControl* remote = Service<IRemoteControl>())
            return remote->ExpandMessageName(name);
        return ExpandRemoteMessageName(name, GetMessageDirectory());
    };
    if (request->widePath)
        request->widePath = expand(*request->widePath);
    else
        request->path = expand(QString::fromUtf8(request->path->c_str())).toStdString();
    if (request->frameBuffer == CReadRequest::kCurrentFrameBuffer) {
        CTimelineDoc* document = Document();
        request->frameBuffer = document && document->GetFrameBufferMgr() ? document->GetFrameBufferNumber() : 1;
    }
    m_remoteBusy.store(false);
    // The control panel's reading mark is the panel's own again afterwards.
    IControlPanel* panel = Service<IControlPanel>();
    const bool mark = panel && panel->GetReadingMark();
    if (IsModalPromptOpen()) {
        // Refused; a sender waiting on the completion event must not wait for ever.
        CLogger::Instance().Log(7, "Automation", "FB%d Read refused while a prompt is open", request->frameBuffer);
        request->SignalCompletion();
        return 0;
    }
    const int32_t result = OnFrameBufferRead(request.get());
    if (result != 0)
        OnTransfer(m_preferences->IsOn(PrefInt::AutoPlayOnRead) ? 0 : 1);
    if (panel)
        panel->SetReadingMark(mark);
    m_remoteBusy.store(false);
    request->SignalCompletion();
    return result;
}

int32_t CMainFrame::OnFrameBufferRead(CReadRequest* request)
{
    if (!request)
        return 0;
    QString path;
    if (request->widePath) {
        path = *request->widePath;
    } else if (request->path) {
        path = QString::fromUtf8(request->path->c_str());
        request->path.reset();
    }
    CTimelineDoc* document = Document();
    const int32_t number = request->frameBuffer;
    if (!path.isEmpty()) {
        if (m_baseMessagePath.isEmpty())
            CLogger::Instance().Log(1, "Automation", "FB%d Read: %s", number, path.toUtf8().constData());
        else
            CLogger::Instance().Log(1, "Automation", "FB%d Read: %s (Base %s)", number, path.toUtf8().constData(),
                                    m_baseMessagePath.toUtf8().constData());
    }
    IEditingViews* views = Service<IEditingViews>();
    const bool namesBuffer = number != CReadRequest::kNoFrameBuffer;
    if (namesBuffer) {
        if (!document) {
            request->SignalCompletion();
            return 0;
        }
        if (views && !m_preferences->IsOn(PrefInt::AutoPlayOnRead))
            views->ShowEditingViews(true);
        // Buffers beyond the canvas and one output make the choice matter.
        IFrameBufferManager* manager = document->GetFrameBufferMgr();
        const bool several = manager && manager->GetCount() - 1 > 1;
        if (several && FrameBufferByNumber(number) && number != document->GetFrameBufferNumber()) {
            CLogger::Instance().Log(1, "Automation", "Set active channel: %d", number);
            // The play-out page builds its buttons again for the new buffer,
            // and follows no change while the buffer is made current.
            ICurrentStyle* page = document->GetCurrentStyle();
            if (page) {
                page->ResetDynamicButtons();
                page->SetRefresh(false);
            }
            Output().ActivateFrameBuffer(number);
            if (page)
                page->SetRefresh(true);
        }
    }
    int32_t result = 0;
    {
        // A sender that waits for the read never has it start an automatic play.
        ScopedPreference autoPlay(*m_preferences, PrefInt::AutoPlayOnRead, request->HasCompletion());
        if (!path.isEmpty()) {
            if (m_preferences->PlaylistShiftRead())
                RequestAppendRead(true);
            if (IsDecimalNumber(path) && !IsNamedMessageMode())
                result = OnReadMessage(path.toInt(), std::nullopt);
            else
                result = OnReadMessagePath(MessageNumberFromPath(path), path);
        }
        // The playlist's executor waits for the outcome of its read.
        if (IPlaylistWindow* playlist = Service<IPlaylistWindow>())
            playlist->SetLastReadResult(result != 0 ? 1 : 0);
        request->SignalCompletion();
    }
    if (namesBuffer && views)
        views->ShowEditingViews(false);
    return result;
}

int32_t CMainFrame::OnReadMessagePath(int32_t number, const std::optional<QString>& path)
{
    m_reading = true;
    QString wide = path.value_or(QString());
    int32_t result = 0;
    try {
        result = OpenMessageFile(wide, number, kPlainRead);
    } catch (const std::exception& error) {
        CLogger::Instance().Log(7, "Main", "Read of %s caught exception: %s", wide.toUtf8().constData(), error.what());
        ShowMessageWarning(QStringLiteral("Message %1 could not be read: %2").arg(wide, QString::fromUtf8(error.what())));
        result = 0;
    }
    m_reading = false;
    return result;
}

int32_t CMainFrame::OnReadMessage(int32_t number, const std::optional<std::string>& path)
{
    QString wide = path ? QString::fromUtf8(path->c_str()) : QString();
    return OpenMessageFile(wide, number, kPlainRead);
}

int32_t CMainFrame::OnReadMessageNumber(int32_t number)
{
    QString path;
    return OpenMessageFile(path, number, kPlainRead);
}

int32_t CMainFrame::OnReadWithEffects(const ReadWithEffects& request)
{
    CTimelineDoc* document = Document();
    {
        ScopedPreference autoPlay(*m_preferences, PrefInt::AutoPlayOnRead, true);
        if (request.message) {
            const QString message = QString::fromUtf8(request.message->c_str());
            if (IsDecimalNumber(message))
                OnReadMessage(message.toInt(), std::nullopt);
            else
                OnReadMessage(0, request.message);
        } else {
            View().SetCurrentFrame(0);
        }
    }
    if (request.effects.empty() || !document)
        return 0;
    const QString path = QStringLiteral("%1/%2.efx").arg(GetAssetDirectory(QStringLiteral("EFFECTS")),
                                                          QString::fromUtf8(request.effects.c_str()));
    document->LoadDefaultEffects(path);
    return 1;
}

void CMainFrame::SelectEffect(const QString& name)
{
    m_readEffectsPath.clear();
    if (name.trimmed().isEmpty())
        return;
    m_readEffectsPath = QStringLiteral("%1/%2.efx").arg(GetAssetDirectory(QStringLiteral("EFFECTS")), name);
    if (CTimelineDoc* document = Document())
        document->LoadDefaultEffects(m_readEffectsPath);
}

bool CMainFrame::PreTranslateKeyDown(int32_t virtualKey, bool extended)
{
    if (!Document() || View().HasFocus())
        return false;
    if (virtualKey == kKeyReturn && extended) {
        // The number the operator typed into the bar is the one read.
        if (IMessageNumberBar* bar = Service<IMessageNumberBar>())
            bar->CommitTypedText();
        return OnReadMessage(0, std::nullopt) != 0;
    }
    const bool keypad = (virtualKey >= kKeyNumpad0 && virtualKey <= kKeyNumpad9) || virtualKey == kKeySubtract ||
                        virtualKey == kKeyDecimal;
    if (keypad && m_preferences->Get(PrefInt::NumberPadEntry) == 0)
        View().ActivateFrame();
    return false;
}

// ---- read next and previous ----

int32_t CMainFrame::StepNumber(int32_t number, bool previous)
{
    if (previous)
        return number - 1 < 0 ? kLargestMessageNumber : number - 1;
    return number + 1 > kLargestMessageNumber ? 0 : number + 1;
}

// Whether the message folder (listed once per search) holds the numbered
// file; a search over a gap then opens only the files that exist.
bool CMainFrame::MessageFolderLists(const QString& path, int32_t number) const
{
    CTimelineDoc* document = Document();
    if (!path.isEmpty() || !document || number < 0)
        return true;
    const QString file = document->GetMessageFilePath(number, QStringLiteral(".orv"));
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    const QString folder = file.left(std::max<qsizetype>(slash, 0));
    if (!m_folderListing || m_listedFolder != folder) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (QString& name : names)
            name = name.toLower();
        std::sort(names.begin(), names.end());
        m_folderListing = std::vector<QString>(names.begin(), names.end());
        m_listedFolder = folder;
    }
    const QString name = file.mid(slash + 1).toLower();
    return std::binary_search(m_folderListing->begin(), m_folderListing->end(), name);
}

// The scene on air (the canvas shown LIVE on the output) is played out and
// finishes before the next message is read: the wait serves messages in
// 16 ms steps and ends when the scene has gone or stopped running, or the
// playlist signals "StopPlayList".
void CMainFrame::WaitForScenePlayedOut(CFrameBuffer& buffer, CSceneGraph& scene)
{
    m_readNextBusy = true;
    const std::shared_ptr<LivenessToken> alive = scene.GetLivenessToken();
    if (!Output().PlayOut(buffer))
        CLogger::Instance().Log(3, "Main", "FB%d Read-Next: the scene on air did not play out", buffer.GetNumber());
    WaitPumping(
        [&] {
            const IPlaylistWindow* playlist = Service<IPlaylistWindow>();
            if (playlist && playlist->IsStopSignalled())
                return true;
            bool running = false;
            alive->Access([&] { running = scene.IsRunning(false, true); });
            return !running;
        },
        kInfinite, 16);
    m_readNextBusy = false;
}

int32_t CMainFrame::ReadNextMessage(uint32_t wParam, const std::optional<QString>& path)
{
    const bool documentNumber = wParam == 0xFFFFFFFFu;
    const bool previous = !documentNumber && (wParam & kPreviousBit) != 0;
    if (m_nextPlay.load() != 0) {
        if (m_readNextBusy) {
            SetStatusText(QStringLiteral("Read-Next already in progress"), 0xC0);
            return 0;
        }
        m_nextPlay.store(0);
        CFrameBuffer* buffer = CurrentFrameBuffer();
        CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
        if (scene && IOutputControl::IsPlayingKind(Output().GetOutputKind(*buffer)) && View().IsLive())
            WaitForScenePlayedOut(*buffer, *scene);
    }
    int32_t number = documentNumber ? -1 : static_cast<int32_t>(wParam & ~kPreviousBit);
    if (!documentNumber && number == 0)
        number = static_cast<int32_t>(wParam);
    const int32_t mode = previous ? kReadPreviousMode : kReadNextMode;
    const int32_t tries = std::max(m_preferences->Get(PrefInt::ReadNextRange), 1);
    QString rangeText;
    bool rangeKnown = false;
    m_folderListing.reset();
    int32_t result = 0;
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        QString wide = path.value_or(QString());
        if (attempt == 0 || MessageFolderLists(wide, number)) {
            if (OpenMessageFile(wide, number, mode) != 0) {
                result = 1;
                break;
            }
        }
        if (!rangeKnown) {
            rangeText = path && !path->isEmpty() ? *path : QString::number(number);
            rangeKnown = true;
        }
        if (attempt + 1 == tries) {
            ShowErrorMessage(QStringLiteral("No messages found within range of %1").arg(rangeText));
            if (!documentNumber && Document())
                Document()->SetMessageNumber(number);
            break;
        }
        if (!documentNumber)
            number = StepNumber(number, previous);
    }
    m_folderListing.reset();
    m_reading = false;
    return result;
}

int32_t CMainFrame::OnRemoteReadNext(uint32_t start, bool markControlPanel)
{
    IControlPanel* panel = markControlPanel ? Service<IControlPanel>() : nullptr;
    if (panel)
        panel->SetReadingMark(true);
    const int32_t result = ReadNextMessage(start, std::nullopt);
    if (panel)
        panel->SetReadingMark(false);
    return result;
}

int32_t CMainFrame::OnRemoteReadPrevious(uint32_t start)
{
    return ReadNextMessage(start | kPreviousBit, std::nullopt);
}

} // namespace orvia
