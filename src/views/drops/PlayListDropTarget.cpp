#include "views/drops/PlayListDropTarget.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/services/ServiceSlot.h"
#include "views/drops/BrowserBitmapDropTarget.h"
#include "views/ports/PlaylistDropLine.h"

#include <QMimeData>

namespace orvia::views {

CPlayListDropTarget::CPlayListDropTarget()
{
    AddFormat(kDragMessageKind);
}

QString CPlayListDropTarget::FirstPlaylistFile(const QStringList& files)
{
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".orv"), Qt::CaseInsensitive) ||
            file.endsWith(QLatin1String(".ccf"), Qt::CaseInsensitive))
            return file;
    }
    return QString();
}

bool CPlayListDropTarget::Handles(const QMimeData* data) const
{
    return CBrowserDropTarget::Handles(data) ||
           !FirstPlaylistFile(CBrowserBitmapDropTarget::DroppedFiles(data)).isEmpty();
}

Qt::DropAction CPlayListDropTarget::DragOver(const QMimeData* data, const QPoint& at)
{
    int32_t row = -1;
    if (!m_list || !data || !m_list->FileNameLineAt(at, &row))
        return Qt::IgnoreAction;
    if (FirstAvailable(data))
        return Qt::CopyAction;
    return FirstPlaylistFile(CBrowserBitmapDropTarget::DroppedFiles(data)).isEmpty() ? Qt::IgnoreAction
                                                                                     : Qt::CopyAction;
}

bool CPlayListDropTarget::Drop(const QMimeData* data, const QPoint& at)
{
    DragLeave();
    int32_t row = -1;
    if (!m_list || !data || !m_list->FileNameLineAt(at, &row))
        return false;
    const QStringList files = CBrowserBitmapDropTarget::DroppedFiles(data);
    if (!files.isEmpty()) {
        const QString first = FirstPlaylistFile(files);
        return !first.isEmpty() && m_list->DropFileOnLine(row, first);
    }
    const BrowserDropFormat* format = FirstAvailable(data);
    BrowserDragBlock block;
    if (!format || !ReadRecordBlock(data, *format, &block) || !block.HasRecord())
        return false;
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    const auto* record = tokens ? tokens->ResolveAs<assetdb::MessageRecord>(block.record, kDragMessageKind) : nullptr;
    return record && m_list->DropFileOnLine(row, record->pathAndFile);
}

} // namespace orvia::views
