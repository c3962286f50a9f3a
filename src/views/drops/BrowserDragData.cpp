#include "views/drops/BrowserDragData.h"

#include "core/files/BrowserDragBlock.h"
#include "core/files/DragStreams.h"
#include "platform/services/ServiceSlot.h"

#include <QMdiSubWindow>

namespace orvia::views {

namespace {

QByteArray BrowserDragBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace

const QWidget* BrowserDragFrameOf(const QWidget* view)
{
    for (const QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(widget))
            return widget;
    }
    return view ? view->window() : nullptr;
}

CBrowserDragData* CBrowserDragData::Make(const BrowserDragItem& item)
{
    assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    if (!tokens || !item.record)
        return nullptr;
    return new CBrowserDragData(*tokens, item);
}

CBrowserDragData::CBrowserDragData(assetdb::CDragRecordTokens& tokens, const BrowserDragItem& item)
    : m_record(std::make_unique<assetdb::CDragTokenLease>(tokens, item.record, item.kind)),
      m_frame(std::make_unique<assetdb::CDragTokenLease>(tokens, item.frame, assetdb::CDragRecordTokens::kFrameKind))
{
    const BrowserDragBlock block{m_record->Token(), m_frame->Token(), CurrentDragProcessId()};
    setData(BrowserDragFormatName(item.kind), BrowserDragBytes(WriteBrowserDragBlock(block)));
    if (!item.files.empty())
        setData(DraggedFilesMime(item.kind), BrowserDragBytes(WriteDraggedFiles(item.files)));
}

CBrowserDragData::~CBrowserDragData() = default;

} // namespace orvia::views
