#include "views/drops/GLViewBitmapDropTarget.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "core/files/DroppedAssetText.h"
#include "mainframe/MainFrame.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <QMimeData>

#include <optional>
#include <utility>

namespace orvia::views {

namespace {

// The name of the still a still-server drag carries (its two-line text,
// core/files/DroppedAssetText.h), or empty.
QString DraggedStillName(const QMimeData* data, const BrowserDropFormat& format)
{
    const std::optional<DroppedAssetText> asset = ParseDroppedAssetText(data->data(format.mime));
    return asset && asset->IsStill() ? asset->name : QString();
}

} // namespace

CGLViewBitmapDropTarget::CGLViewBitmapDropTarget(CMfcglView& view) : m_view(view)
{
    AddFormat(kDragBitmapKind);
    AddFormat(kDragMessageKind);
    AddFormat(kDragQueltaKind);
    Register(&view);
    SetNotifyWindow(&view, view.GetMessageReceiver());
}

void CGLViewBitmapDropTarget::HitTest(const QPoint& at)
{
    m_hitImage = m_view.BrowserDropImageAt(at);
}

Qt::DropAction CGLViewBitmapDropTarget::DragOver(const QMimeData* data, const QPoint& at)
{
    const BrowserDropFormat* format = FirstAvailable(data);
    if (!format)
        return Qt::IgnoreAction;
    if (format->kind == kDragQueltaKind) {
        if (DraggedStillName(data, *format).isEmpty())
            return Qt::IgnoreAction;
        HitTest(at);
        return m_hitImage ? Qt::MoveAction : Qt::CopyAction;
    }
    BrowserDragBlock block;
    if (!ReadRecordBlock(data, *format, &block))
        return Qt::IgnoreAction;
    if (format->kind == kDragBitmapKind) {
        HitTest(at);
        return m_hitImage ? Qt::MoveAction : Qt::CopyAction;
    }
    return Qt::CopyAction;
}

bool CGLViewBitmapDropTarget::Drop(const QMimeData* data, const QPoint& at)
{
    DragLeave();
    const BrowserDropFormat* format = FirstAvailable(data);
    if (format && format->kind == kDragQueltaKind) {
        HitTest(at);
        return DropStill(DraggedStillName(data, *format));
    }
    BrowserDragBlock block;
    if (!format || !ReadRecordBlock(data, *format, &block) || !block.HasRecord())
        return false;
    if (format->kind == kDragMessageKind)
        return DropMessage(block);
    HitTest(at);
    if (format->kind == kDragBitmapKind)
        return DropImage(block);
    return false;
}

bool CGLViewBitmapDropTarget::DropImage(const BrowserDragBlock& block)
{
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    const auto* record = tokens ? tokens->ResolveAs<assetdb::BitmapRecord>(block.record, kDragBitmapKind) : nullptr;
    if (!record)
        return false;
    SendAssetDrop(AssetDrop{record->title, record->pathAndFile});
    return true;
}

void CGLViewBitmapDropTarget::SendAssetDrop(AssetDrop asset)
{
    AssetDropRequest request;
    request.target = m_hitImage;
    if (m_hitImage)
        request.alive = m_hitImage->GetLivenessToken();
    request.asset = std::move(asset);
    SendMessage(m_view.GetMessageReceiver(), msg::UWM_ASSET_DROPPED, 0, 0,
                MakePayload<AssetDropRequest>(std::move(request)), kInfinite);
}

bool CGLViewBitmapDropTarget::DropStill(const QString& name)
{
    if (name.isEmpty())
        return false;
    SendAssetDrop(AssetDrop{name, QString::fromLatin1(kStillAssetLocation)});
    return true;
}

bool CGLViewBitmapDropTarget::DropMessage(const BrowserDragBlock& block)
{
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    const auto* record = tokens ? tokens->ResolveAs<assetdb::MessageRecord>(block.record, kDragMessageKind) : nullptr;
    CMainFrame* frame = Service<CMainFrame>();
    if (!record || !frame)
        return false;
    frame->OnReadMessagePath(record->messageNumber, record->pathAndFile);
    return true;
}

} // namespace orvia::views
