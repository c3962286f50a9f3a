#include "views/drops/BrowserDropTarget.h"

#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "views/drops/BrowserDragData.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>


namespace orvia::views {

namespace {

std::vector<uint8_t> BrowserDropBytes(const QMimeData* data, const QString& mime)
{
    const QByteArray bytes = data->data(mime);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

CBrowserDropTarget::CBrowserDropTarget() = default;

CBrowserDropTarget::~CBrowserDropTarget()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void CBrowserDropTarget::AddFormat(int32_t kind)
{
    m_formats.push_back(BrowserDropFormat{BrowserDragFormatName(kind), kind});
}

void CBrowserDropTarget::Register(QWidget* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void CBrowserDropTarget::SetNotifyWindow(QWidget* window, const ReceiverRef& receiver)
{
    m_notifyWindow = window;
    m_receiver = receiver;
}

bool CBrowserDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const Qt::DropAction action = DragOver(drag->mimeData(), drag->position().toPoint());
        if (action == Qt::IgnoreAction) {
            // Data this target does not know goes on to the window itself.
            if (!Handles(drag->mimeData()))
                return false;
            drag->ignore();
            return true;
        }
        drag->setDropAction(action);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave: DragLeave(); return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Handles(drop->mimeData()))
            return false;
        const Qt::DropAction action = DragOver(drop->mimeData(), drop->position().toPoint());
        if (action != Qt::IgnoreAction && Drop(drop->mimeData(), drop->position().toPoint())) {
            drop->setDropAction(action);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default: return false;
    }
}

const BrowserDropFormat* CBrowserDropTarget::FirstAvailable(const QMimeData* data) const
{
    if (!data)
        return nullptr;
    for (const BrowserDropFormat& format : m_formats) {
        if (data->hasFormat(format.mime))
            return &format;
    }
    return nullptr;
}

bool CBrowserDropTarget::ReadRecordBlock(const QMimeData* data, const BrowserDropFormat& format,
                                         BrowserDragBlock* block)
{
    return ReadOwnBrowserDragBlock(BrowserDropBytes(data, format.mime), block);
}

bool CBrowserDropTarget::IsFromOwnFrame(const BrowserDragBlock& block) const
{
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    if (!tokens || !m_notifyWindow)
        return false;
    const void* frame = tokens->Resolve(block.frame, assetdb::CDragRecordTokens::kFrameKind);
    return frame && frame == static_cast<const void*>(BrowserDragFrameOf(m_notifyWindow));
}

Qt::DropAction CBrowserDropTarget::DragOver(const QMimeData* data, const QPoint& at)
{
    (void)at;
    const BrowserDropFormat* format = FirstAvailable(data);
    if (!format)
        return Qt::IgnoreAction;
    if (format->kind == kDragVaranoxKind && !ReadBrowserListBlock(BrowserDropBytes(data, format->mime)).empty())
        return Qt::CopyAction;
    BrowserDragBlock block;
    if (!ReadRecordBlock(data, *format, &block) || IsFromOwnFrame(block))
        return Qt::IgnoreAction;
    return Qt::CopyAction;
}

bool CBrowserDropTarget::Drop(const QMimeData* data, const QPoint& at)
{
    (void)at;
    DragLeave();
    return DropBrowserData(data);
}

bool CBrowserDropTarget::DropBrowserData(const QMimeData* data)
{
    const BrowserDropFormat* format = FirstAvailable(data);
    if (!format)
        return false;
    if (format->kind == kDragVaranoxKind) {
        const std::vector<std::string> entries = ReadBrowserListBlock(BrowserDropBytes(data, format->mime));
        if (!entries.empty()) {
            for (const std::string& entry : entries) {
                const QString text = QString::fromStdString(entry);
                SendToNotifyWindow(msg::UWM_BROWSER_VARANOX_DROPPED, 0, &text, nullptr);
            }
            return true;
        }
    }
    BrowserDragBlock block;
    if (!ReadRecordBlock(data, *format, &block) || !block.HasRecord() || IsFromOwnFrame(block))
        return false;
    const BrowserRecordDrop drop{format->kind, block.record, block.frame};
    SendToNotifyWindow(msg::UWM_ASSET_DROPPED, m_notifyValue, nullptr, &drop);
    return true;
}

bool CBrowserDropTarget::SendToNotifyWindow(uint32_t message, uintptr_t wParam, const QString* text,
                                            const BrowserRecordDrop* drop)
{
    if (!m_receiver.IsAlive())
        return false;
    std::unique_ptr<MessagePayload> payload;
    if (text)
        payload = std::make_unique<ValuePayload<QString>>(*text);
    else if (drop)
        payload = std::make_unique<ValuePayload<BrowserRecordDrop>>(*drop);
    return SendMessage(m_receiver, message, wParam, 0, std::move(payload), kInfinite);
}

} // namespace orvia::views
