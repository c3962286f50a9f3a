#include "views/drops/BrowserBitmapDropTarget.h"

#include "platform/messaging/WindowMessages.h"

#include <QMimeData>
#include <QUrl>

namespace orvia::views {

namespace {

constexpr qsizetype kBitmapDropSuffixLength = 4;
constexpr uintptr_t kBitmapDropBatchBegins = 1;
constexpr uintptr_t kBitmapDropBatchEnds = 0;

bool BitmapDropSuffixIsDigits(const QString& suffix)
{
    for (const QChar c : suffix) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool CBrowserBitmapDropTarget::IsImageFileName(const QString& path)
{
    if (path.size() > kLongestFileName || path.size() < kBitmapDropSuffixLength)
        return false;
    const QString suffix = path.right(kBitmapDropSuffixLength).toUpper();
    return QString::fromLatin1(kImageExtensions).contains(suffix) || BitmapDropSuffixIsDigits(suffix);
}

QStringList CBrowserBitmapDropTarget::DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    }
    return files;
}

bool CBrowserBitmapDropTarget::Handles(const QMimeData* data) const
{
    return CBrowserDropTarget::Handles(data) || !DroppedFiles(data).isEmpty();
}

Qt::DropAction CBrowserBitmapDropTarget::DragOver(const QMimeData* data, const QPoint& at)
{
    for (const QString& file : DroppedFiles(data)) {
        if (IsImageFileName(file))
            return Qt::CopyAction;
    }
    return CBrowserDropTarget::DragOver(data, at);
}

bool CBrowserBitmapDropTarget::Drop(const QMimeData* data, const QPoint& at)
{
    const QStringList files = DroppedFiles(data);
    if (files.isEmpty())
        return CBrowserDropTarget::Drop(data, at);
    DragLeave();
    if (files.size() > 1)
        SendToNotifyWindow(msg::UWM_BROWSER_FILE_BATCH, kBitmapDropBatchBegins, nullptr, nullptr);
    for (const QString& file : files) {
        if (IsImageFileName(file) && NotifyWindowAlive())
            SendToNotifyWindow(msg::UWM_BROWSER_FILE_DROPPED, 0, &file, nullptr);
    }
    SendToNotifyWindow(msg::UWM_BROWSER_FILE_BATCH, kBitmapDropBatchEnds, nullptr, nullptr);
    return true;
}

} // namespace orvia::views
