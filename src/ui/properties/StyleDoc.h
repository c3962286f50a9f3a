#pragma once

// CStyleDoc: the properties window's document: the current text style (a
// logical font and the 2D text engine's effect parameters) that the font,
// text-edit and effects-style pages edit, and a copy of both as last drawn
// in a style sample. It mirrors the default text style of the one attached
// canvas document, and its one view is the properties window (CStyleView).
//
// Stored form (Serialize): version 2, the logical font (60 bytes), the
// effects record (3,680 bytes), then the bitmap font's own record when the
// effects' bitmap-font flag (the record's last byte) is set. A version below
// 2 holds 96 effects bytes instead, loaded from the record's byte 8 on with
// the rest zero and no bitmap font. A later version, a short archive or a
// flag without its record is refused (CArchiveException) and leaves the
// document as it was.
//
// User-interface thread only.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>

class CArchive;
class CStyleView;
class CTimelineDoc;

class CStyleDoc
{
public:
    static constexpr uint32_t kStoredVersion = 2;
    // The effects bytes a version-1 file holds, and where they load.
    static constexpr size_t kOldEffectsBytes = 96;
    static constexpr size_t kOldEffectsOffset = 8;

    // The default style for an unknown (narrow) canvas; no canvas document.
    CStyleDoc();
    ~CStyleDoc();
    CStyleDoc(const CStyleDoc&) = delete;
    CStyleDoc& operator=(const CStyleDoc&) = delete;

    // The view the document notifies (null: none).
    void SetView(CStyleView* view) { m_view = view; }
    CStyleView* GetStyleView() const { return m_view; }

    // Attaches the open canvas document (null: none). Attaching the one that
    // is attached and already links to this document's view does nothing.
    // Otherwise, with a view, the canvas document's style view becomes the
    // view, its default style becomes the current style, and the view hears
    // the scene-entry change (its lights from the selection) and the style
    // change.
    void SetCanvasDoc(CTimelineDoc* doc);
    CTimelineDoc* GetCanvasDoc() const { return m_canvasDoc; }
    // The canvas document closes or the window goes: its link is cleared.
    void OnCloseDocument();

    LOGFONTA& CurrentFont() { return m_font; }
    EFFPAR& CurrentEffects() { return m_effects; }
    const LOGFONTA& CurrentFont() const { return m_font; }
    const EFFPAR& CurrentEffects() const { return m_effects; }
    // Whether the current pair differs from the pair last drawn.
    bool IsStyleChanged() const;
    // The current pair becomes the pair last drawn.
    void MarkStyleDrawn();

    // A font style of the asset browser becomes the current style (its
    // font and effects, bitmap font attached); the pending flag is set.
    void ApplyFontStyleRecord(const LOGFONTA& font, const EFFPAR& effects);

    // Set when a style came from the asset browser and while the view
    // pushes a style into the effects-style page.
    bool IsStylePending() const { return m_pendingStyle != 0; }
    void SetStylePending(bool on) { m_pendingStyle = on ? 1 : 0; }

    // Saving from the properties window saves the attached message.
    bool OnFileSave();

    void Serialize(CArchive& ar);

    // Notifications the document sent its view (the count).
    int GetNotificationCount() const { return m_notifications; }

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    void NotifyView(uint32_t hint);

    CTimelineDoc* m_canvasDoc = nullptr;
    CStyleView* m_view = nullptr;
    LOGFONTA m_font;
    EFFPAR m_effects;
    LOGFONTA m_drawnFont;
    EFFPAR m_drawnEffects;
    uint32_t m_pendingStyle = 0;
    int m_notifications = 0;
};
