// The root object's playlist members: a playlist found among the open ones
// (by path, letter case aside, or the first one) or opened, a custom
// playlist found by its moniker or made from a definition, and whether a
// playlist runs.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/PlaylistDocuments.h"
#include "platform/log/Logger.h"

#include <QFileInfo>

namespace orvia::automation {

namespace {

// The full path of a playlist name: made absolute from the current folder,
// links and dots resolved where the file exists.
QString PlaylistFullPath(const QString& name)
{
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool PlaylistSamePath(const QString& documentPath, const QString& fullPath)
{
    return !documentPath.isEmpty() && PlaylistFullPath(documentPath).compare(fullPath, Qt::CaseInsensitive) == 0;
}

} // namespace

CDispatchObject* COrviaObject::FindOrOpenPlaylist(const QString* name)
{
    IPlaylistDocuments* playlists = PlaylistDocuments();
    if (!playlists)
        return nullptr;
    const std::vector<PlaylistDocumentInfo> open = playlists->OpenDocuments();
    // Without a name (CreatePlaylist) every open playlist is passed over; an
    // empty name (ActivePlaylist) takes the first.
    if (name) {
        const QString fullPath = name->isEmpty() ? QString() : PlaylistFullPath(*name);
        for (size_t i = 0; i < open.size(); ++i) {
            if (name->isEmpty() || PlaylistSamePath(open[i].path, fullPath))
                return playlists->BringForward(i);
        }
    }
    return playlists->OpenDocument(name ? *name : QString());
}

CDispatchObject* COrviaObject::OpenPlaylist(const QString& name)
{
    return RunMember(this, "COrviaObject::OpenPlaylist",
                     EntryLine("COrviaObject::OpenPlaylist", this, QStringLiteral(",playlist=\"") + name + QStringLiteral("\"")),
                     [&] { return FindOrOpenPlaylist(&name); });
}

CDispatchObject* COrviaObject::ActivePlaylist()
{
    return RunMember(this, "COrviaObject::ActivePlaylist", EntryLine("COrviaObject::ActivePlaylist", this), [this] {
        const QString empty;
        return FindOrOpenPlaylist(&empty);
    });
}

CDispatchObject* COrviaObject::CreatePlaylist()
{
    return RunMember(this, "COrviaObject::CreatePlaylist", EntryLine("COrviaObject::CreatePlaylist", this),
                     [this] { return FindOrOpenPlaylist(nullptr); });
}

CDispatchObject* COrviaObject::CreateCustomPlaylist(const QString& moniker, const QString& definition,
                                                    const Variant& unused)
{
    return RunMember(this, "COrviaObject::CreateCustomPlaylist",
                     EntryLine("COrviaObject::CreateCustomPlaylist", this,
                               QStringLiteral(",pMoniker=\"") + moniker + QStringLiteral("\",unused=\"")
                                   + QString::fromStdString(VariantToLogString(unused)) + QStringLiteral("\"")),
                     [&]() -> CDispatchObject* {
                         IPlaylistDocuments* playlists = PlaylistDocuments();
                         if (!playlists)
                             return nullptr;
                         if (!definition.isEmpty())
                             playlists->SetCustomDefinition(definition);
                         const std::vector<PlaylistDocumentInfo> open = playlists->OpenDocuments();
                         for (size_t i = 0; i < open.size(); ++i) {
                             if (open[i].moniker.compare(moniker, Qt::CaseInsensitive) == 0)
                                 return playlists->DocumentObject(i);
                         }
                         // An empty definition finds a playlist but never makes one.
                         return definition.isEmpty() ? nullptr : playlists->OpenCustomDocument(moniker);
                     });
}

bool COrviaObject::PlayListPlaying()
{
    return RunMember(this, "COrviaObject::GetPlayListPlaying", EntryLine("COrviaObject::GetPlayListPlaying", this), [] {
        const IPlaylistDocuments* playlists = PlaylistDocuments();
        return playlists && playlists->IsPlaylistPlaying();
    });
}

} // namespace orvia::automation
