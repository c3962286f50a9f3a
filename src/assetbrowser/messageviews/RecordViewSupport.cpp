#include "assetbrowser/messageviews/RecordViewSupport.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/records/MessageRecordDialog.h"
#include "assetdb/DragRecordTokens.h"
#include "assetdb/Thumbnails.h"
#include "core/files/BrowserDragBlock.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"
#include "views/drops/BrowserBitmapDropTarget.h"
#include "views/drops/BrowserDragData.h"

#include <QDateTime>
#include <QFileInfo>
#include <QWidget>

namespace orvia::assetbrowser {

namespace {

constexpr uintptr_t kRecordViewBatchEnds = 0;

} // namespace

CRecordViewSupport::CRecordViewSupport(CBrowserDoc* document, int32_t assetKind, QWidget* view)
    : m_document(document), m_assetKind(assetKind), m_view(view),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload) {
          return OnMessage(message, wParam, std::move(payload));
      })
{
}

CRecordViewSupport::~CRecordViewSupport()
{
    m_receiver.Detach();
}

bool CRecordViewSupport::IsImages() const
{
    return m_assetKind == kAssetImages;
}

void CRecordViewSupport::RegisterDropTarget(QWidget* window)
{
    if (IsImages()) {
        m_dropTarget = std::make_unique<views::CBrowserBitmapDropTarget>();
        m_dropTarget->AddFormat(kDragBitmapKind);
    } else {
        m_dropTarget = std::make_unique<views::CBrowserDropTarget>();
        m_dropTarget->AddFormat(kDragMessageKind);
    }
    m_dropTarget->Register(window);
    m_dropTarget->SetNotifyWindow(m_view, m_receiver.Ref());
}

const std::vector<assetdb::MessageRecord>& CRecordViewSupport::Records() const
{
    static const std::vector<assetdb::MessageRecord> none;
    if (!m_document)
        return none;
    return IsImages() ? m_document->Bitmaps() : m_document->Messages();
}

const assetdb::MessageRecord* CRecordViewSupport::RecordOfKey(int32_t key) const
{
    for (const assetdb::MessageRecord& record : Records()) {
        if (record.id == key)
            return &record;
    }
    return nullptr;
}

bool CRecordViewSupport::IsPresent(const assetdb::MessageRecord& record)
{
    if (record.fileState != assetdb::BrowserFileState::Unknown)
        return record.fileState == assetdb::BrowserFileState::Present;
    const bool present = QFileInfo::exists(record.pathAndFile);
    const int32_t index = static_cast<int32_t>(&record - Records().data());
    if (m_document && index >= 0 && index < static_cast<int32_t>(Records().size())) {
        if (IsImages())
            m_document->SetBitmapFileState(index, present);
        else
            m_document->SetMessageFileState(index, present);
    }
    return present;
}

QMimeData* CRecordViewSupport::DragData(const assetdb::MessageRecord& record) const
{
    views::BrowserDragItem item;
    item.kind = IsImages() ? kDragBitmapKind : kDragMessageKind;
    item.record = &record;
    item.frame = views::BrowserDragFrameOf(m_view);
    item.files = {record.pathAndFile.toStdString()};
    return views::CBrowserDragData::Make(item);
}

void CRecordViewSupport::Edit(const assetdb::MessageRecord& record)
{
    assetdb::MessageRecord edited = record;
    if (IsImages()) {
        if (ShowBitmapRecordDialog(&edited, m_view))
            m_document->UpdateBitmapRecord(edited);
    } else if (ShowMessageRecordDialog(&edited, m_view)) {
        m_document->UpdateMessageRecord(edited);
    }
}

bool CRecordViewSupport::UpdateFromCanvas(const assetdb::MessageRecord& record, bool saveMessage,
                                          const std::function<bool(const assetdb::MessageRecord&, bool)>& update) const
{
    if (IsImages() || !update)
        return false;
    assetdb::MessageRecord refreshed = record;
    // The thumbnail is rebuilt from the canvas.
    refreshed.thumbnail.clear();
    return update(refreshed, saveMessage);
}

void CRecordViewSupport::Open(const assetdb::MessageRecord& record)
{
    if (!IsImages()) {
        if (CMainFrame* frame = Service<CMainFrame>())
            frame->OnReadMessagePath(record.messageNumber, record.pathAndFile);
        return;
    }
    CMfcglView* canvas = GetActiveMfcglView();
    if (!canvas)
        return;
    views::AssetDropRequest request;
    request.asset = views::AssetDrop{record.title, record.pathAndFile};
    SendMessage(canvas->GetMessageReceiver(), msg::UWM_ASSET_DROPPED, 0, 0,
                MakePayload<views::AssetDropRequest>(std::move(request)), kInfinite);
}

void CRecordViewSupport::Delete(const std::vector<int32_t>& keys)
{
    if (!m_document || keys.empty())
        return;
    // Copies: every delete may reload the page the records live in.
    std::vector<assetdb::MessageRecord> doomed;
    for (int32_t key : keys) {
        const assetdb::MessageRecord* record = RecordOfKey(key);
        if (!record)
            break;
        if (keys.size() > 1)
            CLogger::Instance().Log(1, "Browser", "Including message \"%s\" to candidate list for deletion",
                                    qPrintable(record->pathAndFile));
        doomed.push_back(*record);
    }
    for (size_t i = 0; i < doomed.size(); ++i) {
        const bool last = i + 1 == doomed.size();
        if (IsImages())
            m_document->DeleteBitmapRecord(doomed[i], last, true);
        else
            m_document->DeleteMessageRecord(doomed[i], last, true);
    }
}

void CRecordViewSupport::AddImageRecord(CBrowserDoc* document, const QString& path)
{
    if (!document)
        return;
    assetdb::BitmapRecord record;
    const QFileInfo file(path);
    record.title = file.completeBaseName();
    record.pathAndFile = file.absoluteFilePath();
    record.fileState = file.exists() ? assetdb::BrowserFileState::Present : assetdb::BrowserFileState::Missing;
    assetdb::ThumbnailBytesFromImage(assetdb::MakeThumbnailFromImageFile(path), &record.thumbnail);
    document->AddBitmapRecord(std::move(record), false, false);
}

void CRecordViewSupport::AddDroppedRecord(int32_t kind, uint32_t token)
{
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    const auto* record = tokens ? tokens->ResolveAs<assetdb::MessageRecord>(token, kind) : nullptr;
    if (!record || !m_document)
        return;
    // A copy: the record belongs to the window it came from.
    if (IsImages())
        m_document->AddBitmapRecord(*record, false, true);
    else
        m_document->AddMessageRecord(*record, false, true);
}

intptr_t CRecordViewSupport::OnMessage(uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload)
{
    switch (message) {
    case msg::UWM_ASSET_DROPPED:
        if (const auto* drop = PayloadValue<views::BrowserRecordDrop>(payload.get()))
            AddDroppedRecord(drop->kind, drop->record);
        return 0;
    case msg::UWM_BROWSER_FILE_DROPPED:
        if (const auto* path = PayloadValue<QString>(payload.get()); path && IsImages())
            AddImageFile(*path);
        return 0;
    case msg::UWM_BROWSER_FILE_BATCH:
        if (!IsImages() || !m_document)
            return 1;
        // The page's files are not watched while the batch is added; the
        // reload watches the new page.
        m_document->SetListWatching(kAssetImages, wParam != kRecordViewBatchEnds);
        if (wParam == kRecordViewBatchEnds)
            m_document->RefreshBitmaps(m_document->SortAscending());
        return 1;
    default: return 0;
    }
}

} // namespace orvia::assetbrowser
