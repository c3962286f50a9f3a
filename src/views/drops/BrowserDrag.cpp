#include "views/drops/BrowserDrag.h"

#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "core/files/DragStreams.h"
#include "platform/services/ServiceSlot.h"
#include "views/drops/BrowserDropSource.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace orvia::views {

namespace {

QByteArray BrowserDragBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace

Qt::DropAction DragBrowserRecord(QWidget* source, const BrowserDragItem& item, CBrowserDropSource& dropSource,
                                 Qt::MouseButton button)
{
    assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    if (!tokens || !source || !item.record)
        return Qt::IgnoreAction;
    if (!dropSource.OnBeginDrag(source, item.startRect, button))
        return Qt::IgnoreAction;
    const assetdb::CDragTokenLease record(*tokens, item.record, item.kind);
    const assetdb::CDragTokenLease frame(*tokens, item.frame, assetdb::CDragRecordTokens::kFrameKind);
    auto* data = new QMimeData;
    const BrowserDragBlock block{record.Token(), frame.Token(), CurrentDragProcessId()};
    data->setData(BrowserDragFormatName(item.kind), BrowserDragBytes(WriteBrowserDragBlock(block)));
    if (!item.files.empty())
        data->setData(DraggedFilesMime(item.kind), BrowserDragBytes(WriteDraggedFiles(item.files)));
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace orvia::views
