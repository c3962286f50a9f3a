#include "playlist/view/PlaylistDocumentList.h"

#include "platform/dispatch/DispatchObject.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlaylistDocTemplate.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace orvia::playlist {

namespace {

CDispatchObject* HandedOut(CPlayListDoc* document)
{
    if (!document)
        return nullptr;
    document->AddReference();
    return document->AutomationObject();
}

} // namespace

std::vector<automation::PlaylistDocumentInfo> CPlaylistDocumentList::OpenDocuments() const
{
    std::vector<automation::PlaylistDocumentInfo> open;
    if (const CPlayListDoc* document = m_playlists.Document())
        open.push_back({document->GetPathName(), document->moniker});
    return open;
}

CDispatchObject* CPlaylistDocumentList::BringForward(size_t index)
{
    if (index != 0 || !m_playlists.Document())
        return nullptr;
    if (QMdiSubWindow* frame = m_playlists.Frame()) {
        frame->showNormal();
        frame->raise();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
    return HandedOut(m_playlists.Document());
}

CDispatchObject* CPlaylistDocumentList::DocumentObject(size_t index)
{
    return index == 0 ? HandedOut(m_playlists.Document()) : nullptr;
}

CDispatchObject* CPlaylistDocumentList::OpenDocument(const QString& name)
{
    return HandedOut(name.isEmpty() ? m_playlists.NewPlayList() : m_playlists.OpenPlayList(name));
}

CDispatchObject* CPlaylistDocumentList::OpenCustomDocument(const QString& moniker)
{
    return HandedOut(m_playlists.NewCustomPlayList(moniker));
}

void CPlaylistDocumentList::SetCustomDefinition(const QString& definition)
{
    m_playlists.SetColumnSetup(definition.toStdString());
}

bool CPlaylistDocumentList::IsPlaylistPlaying() const
{
    const CPlayListDialog* panel = m_playlists.Panel();
    return panel && panel->IsExecutorRunning();
}

} // namespace orvia::playlist
