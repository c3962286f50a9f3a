#pragma once

// CRecordTargetOwners: the record dialog's targets whose owners the
// application holds itself: the clock/timer control's timers (kind 6, a
// clock/timer message file), the shot box's macro library (kind 7, every
// macro saved into the file) and the open playlist (kind 9, the numbered
// ".ply" the document names). Each is offered only while its owner exists
// and has something to write; the other kinds go on to the targets
// installed before (the clip panel, the board tools, the plug-in host).

#include "document/ports/RecordTargets.h"

namespace orvia {

class CClockTimerControl;

namespace playlist {
class CPlaylistDocTemplate;
}

class CRecordTargetOwners : public IRecordTargets
{
public:
    static constexpr int32_t kRecordClockTimers = 6;
    static constexpr int32_t kRecordMacros = 7;
    static constexpr int32_t kRecordPlaylist = 9;

    // Either owner may be null: its kind is then not offered.
    CRecordTargetOwners(CClockTimerControl* clockTimers, playlist::CPlaylistDocTemplate* playlists);
    ~CRecordTargetOwners() override;
    CRecordTargetOwners(const CRecordTargetOwners&) = delete;
    CRecordTargetOwners& operator=(const CRecordTargetOwners&) = delete;

    // Takes the record targets, keeping the ones installed before for the
    // other kinds; the destructor puts them back.
    void Install();

    // ---- IRecordTargets: kinds 6, 7 and 9 here, the others where they were ----
    bool CanRecord(int32_t kind) const override;
    bool Record(int32_t kind, const QString& path) override;
    QString TargetName(int32_t kind) const override;

private:
    bool RecordPlaylist(const QString& path);

    CClockTimerControl* m_clockTimers;
    playlist::CPlaylistDocTemplate* m_playlists;
    IRecordTargets* m_otherTargets = nullptr;
};

} // namespace orvia
