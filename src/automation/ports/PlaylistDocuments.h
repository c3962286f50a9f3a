#pragma once

// IPlaylistDocuments: the playlist documents as the root object's playlist
// members reach them: the open ones in the playlist template's order, one
// brought forward, a new one opened (the template opens at most one
// playlist: it stops and closes the open one first, and opens nothing when
// the user keeps it), the custom definition text of the next custom
// playlist, and whether a playlist is running. Playlist objects are handed
// out as the documents' own automation objects, each with a new reference.
// The playlist subsystem implements it and installs it as a service;
// without one there is no playlist template.
//
// Implemented by: the playlists (playlist/view/PlaylistDocumentList.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

struct PlaylistDocumentInfo
{
    QString path;    // the file, empty for one never saved
    QString moniker; // the name CreateCustomPlaylist finds it by
};

class IPlaylistDocuments
{
public:
    virtual ~IPlaylistDocuments() = default;
    virtual std::vector<PlaylistDocumentInfo> OpenDocuments() const = 0;
    // The open document at `index`: its first view's frame restored and
    // brought forward; its automation object.
    virtual CDispatchObject* BringForward(size_t index) = 0;
    // Its automation object, left where it is.
    virtual CDispatchObject* DocumentObject(size_t index) = 0;
    // A document opened from `name` (empty: a new one), made visible; null
    // when it did not open or is no playlist.
    virtual CDispatchObject* OpenDocument(const QString& name) = 0;
    // A new custom playlist of the definition set last, titled and named
    // `moniker`; null when it did not open.
    virtual CDispatchObject* OpenCustomDocument(const QString& moniker) = 0;
    virtual void SetCustomDefinition(const QString& definition) = 0;
    // Whether the main frame's current playlist still runs.
    virtual bool IsPlaylistPlaying() const = 0;
};

inline IPlaylistDocuments* PlaylistDocuments()
{
    return Service<IPlaylistDocuments>();
}

} // namespace orvia::automation
