// The application as the root object's message members see it: the canvas
// document stored and loaded as message data, its cached message data, its
// message GUID and number, the canvas cleared for a message read from
// elsewhere, and the preferences' folders.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/message/ToggleFile.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/archive/Exception.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {

constexpr int32_t kMessageDataNoticeLevel = 3;

} // namespace

bool CAutomationRootHost::StoreMessageData(QByteArray* bytes)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return false;
    CToggleFile file(CToggleFile::kAutomationGrowth);
    try {
        document->WriteMessage(file, true);
    } catch (const CException&) {
        CLogger::Instance().Log(kMessageDataNoticeLevel, "KOVA", "The canvas could not be stored as message data");
        return false;
    }
    const auto data = file.GetData();
    *bytes = QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    return true;
}

bool CAutomationRootHost::LoadMessageData(const QByteArray& bytes, const QString& guid)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return false;
    CToggleFile file(CToggleFile::kAutomationGrowth);
    file.Write(bytes.constData(), static_cast<size_t>(bytes.size()));
    file.SeekToBegin();
    if (!document->ReadFromFile(&file, true, nullptr))
        return false;
    if (!guid.isEmpty())
        document->SetMessageGUID(guid);
    return true;
}

void CAutomationRootHost::FinishMessageDataRead()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (CMainFrame* frame = m_app.GetMainFrame(); frame && document)
        frame->FinishMessageDataRead(document->GetMessageGUID());
}

void CAutomationRootHost::ActivateStoredTransition()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr)
        scene->ActivateStoredTransition();
}

void CAutomationRootHost::ClearForNoMessageData(const QString& guid)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return;
    CFrameBuffer* buffer = FindFrameBuffer(CurrentFrameBufferNumber());
    const CPlayItem* noted = buffer ? buffer->GetCurrentItem() : nullptr;
    const CSceneManager* holder = noted ? noted->GetSceneManager() : nullptr;
    const int32_t present = !noted ? 0 : holder ? holder->GetPlayMapSize() : 1;
    const QString notedGuid = noted ? noted->GetGuidText() : QStringLiteral("????");
    CLogger::Instance().Log(kMessageDataNoticeLevel, "KOVA", "SetMessageData rcvd no data, clearing scene GUID=%s of %d present",
                            notedGuid.toUtf8().constData(), present);
    // The output is cleared as a read from elsewhere clears it, also while
    // it plays: automation sends no data to take the message off.
    document->ClearFrameBuffer(CTimelineDoc::kEraseEverything);
    const CPlayItem* remaining = buffer ? buffer->GetCurrentItem() : nullptr;
    const QString remainingGuid = remaining ? remaining->GetGuidText() : QString();
    if (present > 1 && !remainingGuid.isEmpty() && remainingGuid != guid) {
        // Another message of the output stays: the data that follows goes
        // into a scene of its own beside it, which deletes no message of
        // the canvas, saved or not.
        CLogger::Instance().Log(kMessageDataNoticeLevel, "KOVA",
                                "Appending new scene; existing scene has non-empty GUID %s",
                                remainingGuid.toUtf8().constData());
        if (CSceneGraph* added = buffer->AppendScene()) {
            document->UpdateAllViews(nullptr, hint::Pack(hint::kUpdatesSuspended, 1), added);
            document->UpdateAllViews(nullptr, hint::kSceneChanged, added);
            document->UpdateAllViews(nullptr, hint::Pack(hint::kUpdatesResumed, 1), added);
        }
    }
    if (!guid.isEmpty())
        document->SetMessageGUID(guid);
}

bool CAutomationRootHost::ClearActiveCanvas(int32_t code)
{
    CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    return document && document->ClearCanvas(code);
}

std::optional<QByteArray>* CAutomationRootHost::MessageDataCache()
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return nullptr;
    FollowMessageDocument(document);
    return &m_messageDataCache;
}

void CAutomationRootHost::FollowMessageDocument(const void* document)
{
    // A new document starts without cached data and with the flag clear.
    if (document != m_messageDataDocument) {
        m_messageDataCache.reset();
        m_messageReset = false;
        m_messageDataDocument = document;
    }
}

bool CAutomationRootHost::MessageReset() const
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return true;
    return document == m_messageDataDocument && m_messageReset;
}

void CAutomationRootHost::SetMessageReset(bool on)
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return;
    FollowMessageDocument(document);
    m_messageReset = on;
}

QString CAutomationRootHost::MessageGUID() const
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    return document ? document->GetMessageGUID() : QString();
}

void CAutomationRootHost::SetMessageGUID(const QString& guid)
{
    if (CTimelineDoc* document = m_app.GetTimelineDoc())
        document->SetMessageGUID(guid);
}

int32_t CAutomationRootHost::ShownMessageNumber() const
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    return document && m_app.GetMainFrame() ? document->GetMessageNumber() : 0;
}

QString CAutomationRootHost::MessageFilePath(int32_t number, const QString& extension) const
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    return document ? document->GetMessageFilePath(number, extension) : QString();
}

QString CAutomationRootHost::AssetDirectory(const QString& kind) const
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->GetAssetDirectory(kind) : QString();
}

bool CAutomationRootHost::SetAssetDirectory(const QString& kind, const QString& folder)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->SetAssetDirectory(kind, folder);
}

} // namespace orvia
