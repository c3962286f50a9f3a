#pragma once

// CPlaylistDocumentList: the playlists as the root automation object's
// playlist members reach them (automation::IPlaylistDocuments), over the
// playlist template: the open playlist (one at most), brought forward,
// opened by name or made anew, custom playlists from a column set-up.
// Each object handed out carries a new reference for its client; while a
// client holds it the playlist's frame minimises instead of closing.

#include "automation/ports/PlaylistDocuments.h"

#include <QString>

namespace orvia::playlist {

class CPlaylistDocTemplate;

class CPlaylistDocumentList : public automation::IPlaylistDocuments
{
public:
    explicit CPlaylistDocumentList(CPlaylistDocTemplate& playlists) : m_playlists(playlists) {}

    std::vector<automation::PlaylistDocumentInfo> OpenDocuments() const override;
    CDispatchObject* BringForward(size_t index) override;
    CDispatchObject* DocumentObject(size_t index) override;
    CDispatchObject* OpenDocument(const QString& name) override;
    CDispatchObject* OpenCustomDocument(const QString& moniker) override;
    // The definition becomes the playlist template's column set-up.
    void SetCustomDefinition(const QString& definition) override;
    bool IsPlaylistPlaying() const override;

private:
    CPlaylistDocTemplate& m_playlists;
};

} // namespace orvia::playlist
