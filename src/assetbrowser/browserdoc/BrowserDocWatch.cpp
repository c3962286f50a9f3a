// CBrowserDoc's file watching: the files of the message and image pages,
// watched while their kind is shown.

#include "assetbrowser/browserdoc/BrowserDoc.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "platform/messaging/WindowMessages.h"

namespace orvia::assetbrowser {

void CBrowserDoc::SetWatchReceiver(const ReceiverRef& receiver)
{
    m_watchReceiver = receiver;
    WatchPage(PageKind::Messages);
    WatchPage(PageKind::Bitmaps);
}

void CBrowserDoc::SetListWatching(int32_t kind, bool watching)
{
    if (kind == kAssetMessages) {
        m_messageWatchHeld = !watching;
        WatchPage(PageKind::Messages);
    } else if (kind == kAssetImages) {
        m_bitmapWatchHeld = !watching;
        WatchPage(PageKind::Bitmaps);
    }
}

void CBrowserDoc::SetWindowActive(bool active)
{
    SetWatchedKind(active ? m_kind : kAssetWatchNone);
}

void CBrowserDoc::SetWatchedKind(int32_t kind)
{
    const bool messages = kind == kAssetMessages;
    const bool bitmaps = kind == kAssetImages;
    const bool messagesChanged = messages != m_watchMessages;
    const bool bitmapsChanged = bitmaps != m_watchBitmaps;
    m_watchMessages = messages;
    m_watchBitmaps = bitmaps;
    if (messagesChanged)
        WatchPage(PageKind::Messages);
    if (bitmapsChanged)
        WatchPage(PageKind::Bitmaps);
}

void CBrowserDoc::WatchPage(PageKind kind)
{
    const bool messages = kind == PageKind::Messages;
    CPathAndFileWatch& watch = messages ? m_messageWatch : m_bitmapWatch;
    watch.ClearAll();
    const bool wanted = messages ? m_watchMessages && !m_messageWatchHeld : m_watchBitmaps && !m_bitmapWatchHeld;
    if (!wanted || !m_watchReceiver.IsAlive())
        return;
    const std::vector<assetdb::MessageRecord>& page = messages ? m_messageList : m_bitmapList;
    const uint32_t message = messages ? msg::UWM_BROWSER_MESSAGE_FILE_CHANGED : msg::UWM_BROWSER_IMAGE_FILE_CHANGED;
    for (const assetdb::MessageRecord& record : page) {
        if (!record.pathAndFile.isEmpty())
            watch.Watch(record.pathAndFile, m_watchReceiver, message);
    }
    // A file missing now is reported at once.
    watch.ResumeAll();
}

int32_t CBrowserDoc::BitmapIndexOfPath(const QString& path) const
{
    for (size_t i = 0; i < m_bitmapList.size(); ++i) {
        if (m_bitmapList[i].pathAndFile.compare(path, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace orvia::assetbrowser
