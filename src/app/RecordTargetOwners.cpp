#include "app/RecordTargetOwners.h"

#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/MacroShotBoxState.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "ui/ClockTimerControl.h"

namespace orvia {

CRecordTargetOwners::CRecordTargetOwners(CClockTimerControl* clockTimers, playlist::CPlaylistDocTemplate* playlists)
    : m_clockTimers(clockTimers), m_playlists(playlists)
{
}

CRecordTargetOwners::~CRecordTargetOwners()
{
    if (Service<IRecordTargets>() == this)
        InstallService<IRecordTargets>(m_otherTargets);
}

void CRecordTargetOwners::Install()
{
    if (Service<IRecordTargets>() == this)
        return;
    m_otherTargets = Service<IRecordTargets>();
    InstallService<IRecordTargets>(this);
}

bool CRecordTargetOwners::CanRecord(int32_t kind) const
{
    switch (kind) {
    case kRecordClockTimers:
        return m_clockTimers && m_clockTimers->HasClocksToWrite();
    case kRecordMacros: {
        const macros::CMacroShotBox* shotBox = Service<macros::CMacroShotBox>();
        return shotBox && shotBox->EntryCount() > 0;
    }
    case kRecordPlaylist: {
        const playlist::CPlayListDoc* document = m_playlists ? m_playlists->Document() : nullptr;
        return document && document->CanSave();
    }
    default:
        return m_otherTargets && m_otherTargets->CanRecord(kind);
    }
}

bool CRecordTargetOwners::Record(int32_t kind, const QString& path)
{
    switch (kind) {
    case kRecordClockTimers:
        return m_clockTimers && m_clockTimers->WriteClockTimerMessage(path) == 0;
    case kRecordMacros: {
        const int32_t saved = macros::SaveAllMacrosTo(path);
        if (saved < 0)
            CLogger::Instance().Log(3, "Macros", "Macros not recorded to %s (0x%08X)", path.toUtf8().constData(),
                                    static_cast<uint32_t>(saved));
        return saved >= 0;
    }
    case kRecordPlaylist:
        return RecordPlaylist(path);
    default:
        return m_otherTargets && m_otherTargets->Record(kind, path);
    }
}

QString CRecordTargetOwners::TargetName(int32_t kind) const
{
    return m_otherTargets ? m_otherTargets->TargetName(kind) : QString();
}

bool CRecordTargetOwners::RecordPlaylist(const QString& path)
{
    playlist::CPlayListDoc* document = m_playlists ? m_playlists->Document() : nullptr;
    if (!document || !document->CanSave())
        return false;
    QString error;
    if (!document->OnSaveDocument(path, &error)) {
        CLogger::Instance().Log(3, "Playlist", "Playlist not recorded to %s: %s", path.toUtf8().constData(),
                                error.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace orvia
