#pragma once

// CPlayListDocObject: a playlist document as automation clients see it
// (class name "CPlayListDoc"): play, stop and step the playlist, read its
// lines (GetItem hands out a CPlayListData copy), add, fill and delete
// lines, set the cue and air lines, flash a line and save the playlist.
// The document owns it and detaches it when it goes; a detached object,
// or one whose document has no playlist panel yet, does nothing and gives
// its empty or failure result.
//
// Members, in map order (their ids): Play, Stop, Step, GetItem, Delete,
// DeleteAll, Save, Add, AddWithParam, Count, Caption, AddField,
// MessageFolder, Flash, PreviewLine, AirLine, Take, ReleaseWaitForKey,
// TakeState.
//
// Line changes are bracketed by the panel's modify lock, which keeps a
// key press from releasing a wait for a key meanwhile.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::playlist {

class CPlayListCtrl;
class CPlayListDialog;
class CPlayListDoc;

class CPlayListDocObject : public CDispatchObject
{
public:
    static constexpr int32_t kMaxLines = 500;

    explicit CPlayListDocObject(CPlayListDoc* document) : m_document(document) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPlayListDoc"; }

    // The document went.
    void Detach() { m_document = nullptr; }
    CPlayListDoc* Document() const { return m_document; }

    void Play(bool relative);
    void Stop();
    void Step(bool relative);
    CDispatchObject* GetItem(int32_t index);
    void Delete(int32_t index);
    void DeleteAll();
    void Save(const QString& path);
    int32_t Add(const std::vector<QString>& texts, const Variant& colour, const Variant& backColour);
    int32_t AddWithParam(const QString& param, const Variant& colour, const Variant& backColour);
    int32_t Count();
    QString Caption();
    void SetCaption(const QString& caption);
    int32_t AddField(const QString& field, const QString& value, bool first, bool last, const Variant& repaint);
    QString MessageFolder();
    void SetMessageFolder(const QString& folder);
    void Flash(int32_t line, int32_t onMs, int32_t offMs, int32_t rgb, int32_t durationMs);
    int32_t PreviewLine();
    void SetPreviewLine(int32_t line);
    int32_t AirLine();
    void SetAirLine(int32_t line);
    bool ReleaseWaitForKey();
    int32_t TakeState();

    // A colour argument as a number: empty or not a number gives `fallback`.
    static uint32_t ColourOf(const Variant& value, uint32_t fallback);
    // The repaint argument of AddField as a mode: 0 (empty, negative or
    // not a number) a repaint at each line's end, 1 (positive) after every
    // field, 2 (zero) none.
    static int32_t RepaintMode(const Variant& repaint);

private:
    CPlayListDialog* Panel() const;
    CPlayListCtrl* Grid() const;
    int32_t CountFilled() const;
    void Repaint() const;

    CPlayListDoc* m_document;
};

} // namespace orvia::playlist
