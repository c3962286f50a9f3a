#pragma once

// CMyDisplayData: the content of one engine window and its display data.
//
// Content (edited by one thread at a time, the window's editing thread): the
// element list with its text regions, the free-text rows with their order,
// the font and effect table (a map of 16-bit keys that characters refer to),
// the embedded-object map, the rotation map, and the layout that places every
// element in the window's text rectangle. Elements removed while their scene
// node still exists wait in the deferred list until the text window has let
// go of the node (TakeDeferredElements, DeferredDelete).
//
// Display data (read by the drawing thread): one immutable CDioTlsData behind
// an atomic shared pointer. NewTlsData makes a snapshot of the content,
// SetTlsData exchanges it in and gives back the one it replaced.
//
// The pixel aspect of the output (M_dPixelAspect) is process-wide; 0.9 is the
// value for square pixels.

#include "text/engine2d/elements/DioTlsData.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/elements/MyFontEffect.h"
#include "text/engine2d/elements/MyMapWordToObj.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/elements/RowShaper.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/engine2d/glyphs/TextMeasurer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <utility>
#include <vector>

class CGlyphFontCache;
class CLegacyRowBased;
class CMyCharObj;

class CMyDisplayData
{
public:
    static constexpr int32_t kMaxRows = 32767;            // row keys are positive 16-bit numbers
    static constexpr int32_t kDefaultTabSpacing = 64;      // pixels between default tab stops

    // Parts of a snapshot (NewTlsData).
    enum TlsPart : int32_t {
        kTlsFreeText = 1,
        kTlsTemplates = 2,
        kTlsFonts = 4,
        kTlsAll = 7,
    };

    static std::atomic<double> M_dPixelAspect;
    static double PixelAspect() { return M_dPixelAspect.load(std::memory_order_relaxed); }
    // 1.0 is kept as 0.9, the engine's value for square pixels.
    static void SetPixelAspect(double aspect);

    explicit CMyDisplayData(CGlyphFontCache* cache = nullptr);
    ~CMyDisplayData();
    CMyDisplayData(const CMyDisplayData&) = delete;
    CMyDisplayData& operator=(const CMyDisplayData&) = delete;

    CMyElementOL& ElementList() { return m_elements; }
    const CMyElementOL& ElementList() const { return m_elements; }

    // Free rows.
    CMyElementRow* GetRow(uint16_t key) const;
    const std::vector<uint16_t>& RowOrder() const { return m_rowOrder; }
    // The row at a place in the order, or null.
    CMyElementRow* RowAt(int32_t index) const;
    int32_t RowIndexOf(uint16_t key) const;
    // A new empty row after the row `after` (0: first); null when no key is free.
    CMyElementRow* InsertRowAfter(uint16_t after);
    // Removes a row (its elements must be gone or moved); the last row stays.
    bool RemoveRow(uint16_t key);
    // The number of free rows (a 16-bit count).
    uint16_t GetRowCount() const { return static_cast<uint16_t>(m_rowOrder.size()); }
    // Replaces every row by `rows`, in that order (keys unique, 1 to 32767,
    // at least one row).
    void ResetRows(std::vector<CMyElementRow> rows);
    // Swaps the places of two rows in the order.
    bool SwapRowOrder(int32_t a, int32_t b);
    // Exchanges the content (elements, rows, maps, default pair, text
    // rectangle, justification, tab spacing, erase generation) with another
    // display data; templates are handed to their new owner. The display
    // data, deferred elements and measurer stay.
    void SwapContent(CMyDisplayData& other);

    // Fonts and effects.
    // The key of an equal pair in the table (its count raised), or a new entry.
    uint16_t FontIdFor(const LOGFONTA& font, const EFFPAR& effects);
    const CMyFontEffect* FontEntry(uint16_t id) const { return m_effectMap.Lookup(id); }
    // The font and effects of an element: a character's pair, a template's
    // text pair; false for other elements or an unknown key.
    bool GetFontEffect(const CMyElementObj* element, LOGFONTA* font, EFFPAR* effects) const;
    CMyMapWordToObj<CMyFontEffect>& EffectMap() { return m_effectMap; }
    const CMyMapWordToObj<CMyFontEffect>& EffectMap() const { return m_effectMap; }
    // Counts the references to every font entry anew and drops unused entries.
    void RecountFonts();

    CMyMapWordToObj<CMyBitmapDWord>& EmbeddedMap() { return m_embedded; }
    const CMyMapWordToObj<CMyBitmapDWord>& EmbeddedMap() const { return m_embedded; }
    CMyMapWordToObj<CMyRotationRecord>& RotationMap() { return m_rotations; }
    const CMyMapWordToObj<CMyRotationRecord>& RotationMap() const { return m_rotations; }

    // The default pair: the font of empty rows.
    const LOGFONTA& DefaultFont() const { return m_defaultFont; }
    const EFFPAR& DefaultEffects() const { return m_defaultEffects; }
    void SetDefaultFontEffect(const LOGFONTA& font, const EFFPAR& effects);

    // Measuring.
    orvia::engine2d::TextMeasurer& Measurer() { return m_measurer; }
    // Measures a character with its font and effect pair (the default pair
    // for an unknown key).
    void MeasureChar(CMyCharObj& character);
    // The font and effect pair a character is drawn with (the default pair
    // for an unknown key).
    void FontEffectOf(const CMyCharObj& character, LOGFONTA& font, EFFPAR& effects) const;
    // Gives a character measured or shaped metrics (with its embedding level)
    // and hands its face to the glyph texture cache.
    void ApplyMetrics(CMyCharObj& character, const orvia::engine2d::TextMeasurer::CharMetrics& metrics,
                      const orvia::engine2d::TextMeasurer::FontMetrics& font, uint8_t level = 0);
    // Measures a character again (its font entry changed) and puts its glyph
    // into the glyph texture cache; false without glyph.
    bool RecacheChar(CMyCharObj* character);
    // Draws a character's glyph into the glyph cache (measuring it first
    // when it never was) and gives the cached glyph as a 32-bit picture,
    // rows top down, bytes blue, green, red, alpha; false without a glyph
    // (a blank, an unknown face) or when it does not fit a page
    // (MyDisplayDataGlyphs.cpp).
    bool DrawCachedChar(CMyCharObj& character, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);
    // The window's glyph texture cache.
    ROVUFontCache& FontCache() { return m_fontCache; }

    // Layout.
    const orvia::engine2d::Rect32& TextRect() const { return m_rcText; }
    void SetTextRect(const orvia::engine2d::Rect32& rect) { m_rcText = rect; }
    int32_t DefaultJustification() const { return m_nJustify; }
    void SetDefaultJustification(int32_t justify) { m_nJustify = justify; }
    int32_t TabSpacing() const { return m_nTabSpacing; }
    void SetTabSpacing(int32_t spacing) { m_nTabSpacing = spacing > 0 ? spacing : kDefaultTabSpacing; }
    bool WordWrap() const { return m_bWordWrap; }
    void SetWordWrap(bool on) { m_bWordWrap = on; }
    // Places every element: free rows flow in the text rectangle (wrapping at
    // spaces when word wrap is on), templates in their own rectangles.
    void Layout();
    // Places the templates that follow another (auto-follow) after the text of
    // the template before them in region order, with their spacing.
    void ApplyAutoFollow();

    // Templates.
    CLegacyRowBased* GetLegacyPtr(const QString& name) const;
    CLegacyRowBased* GetLegacyPtrByNumber(int32_t number) const;
    // The template after `previous` in region order (the first for null).
    CLegacyRowBased* GetNextLegacyPtr(const CLegacyRowBased* previous) const;
    // The template index (region - 1) of a template, -1 when it is not here.
    int32_t TemplateIndex(const CLegacyRowBased* rowBased) const;

    // Display data.
    std::shared_ptr<CDioTlsData> NewTlsData(int32_t parts = kTlsAll) const;
    // Installs display data; returns the data it replaced.
    std::shared_ptr<const CDioTlsData> SetTlsData(std::shared_ptr<const CDioTlsData> data);
    std::shared_ptr<const CDioTlsData> GetTlsData() const { return m_display.load(); }
    // NewTlsData and SetTlsData in one.
    void Publish();
    // Replaces one region of the installed display data by that region of
    // `part` (any thread; retried when the data changes meanwhile); returns
    // the data installed.
    std::shared_ptr<const CDioTlsData> MergeRegion(const CDioTlsData& part);

    // Whether anything would be drawn: an element that is not deleted and
    // is a character with a glyph, an embedded object, or (with `withTemplates`)
    // a template with text or a background.
    bool Displayable(bool withTemplates = true) const;

    // Deferred deletion.
    void DeferElement(std::unique_ptr<CMyElementObj> element);
    std::vector<std::unique_ptr<CMyElementObj>> TakeDeferredElements();
    void DeferredDelete();
    size_t DeferredCount() const { return m_deferred.size(); }

    // The erase generation that new template entries carry.
    int32_t EraseGeneration() const { return m_nEraseGeneration; }
    void SetEraseGeneration(int32_t generation) { m_nEraseGeneration = generation; }

    // Raised by every content change (undo and snapshots compare it).
    uint64_t ContentVersion() const { return m_nContentVersion; }
    void Touch() { ++m_nContentVersion; }
    // Raised by every layout (Layout, ApplyAutoFollow): with the content
    // version it tells when the elements' boxes may have moved.
    uint64_t LayoutCount() const { return m_nLayoutCount; }

    // Recounts the embedded map's references from the elements.
    void RecountEmbedded();

private:
    void LayoutRow(CMyElementRow& row, int32_t& top, const std::vector<CMyElementObj*>& elements);
    // Moves the elements that overflow the row (from the last space before
    // the overflow, or from the overflow itself) to a new row after it;
    // `breakAt` is the first element moved.
    bool WrapRow(CMyElementRow& row, std::vector<CMyElementObj*>& elements, size_t& breakAt);
    uint16_t FreeRowKey() const;
    void AppendFreeText(CDioTlsData& data) const;

    CMyElementOL m_elements;
    std::map<uint16_t, std::unique_ptr<CMyElementRow>> m_rows;
    std::vector<uint16_t> m_rowOrder;
    CMyMapWordToObj<CMyFontEffect> m_effectMap;
    CMyMapWordToObj<CMyBitmapDWord> m_embedded;
    CMyMapWordToObj<CMyRotationRecord> m_rotations;
    LOGFONTA m_defaultFont;
    EFFPAR m_defaultEffects;
    orvia::engine2d::TextMeasurer m_measurer;
    ROVUFontCache m_fontCache;
    std::unordered_set<int32_t> m_registeredFaces;   // faces handed to m_fontCache
    orvia::engine2d::Rect32 m_rcText{0, 0, 200, 85};
    int32_t m_nJustify = orvia::engine2d::kJustifyLeft;
    int32_t m_nTabSpacing = kDefaultTabSpacing;
    bool m_bWordWrap = false;
    int32_t m_nEraseGeneration = 0;
    uint64_t m_nContentVersion = 0;
    uint64_t m_nLayoutCount = 0;
    mutable uint64_t m_nSnapshotGeneration = 0;
    std::vector<std::unique_ptr<CMyElementObj>> m_deferred;
    // RecountFonts' counts per font and the font keys, kept for reuse.
    std::vector<std::pair<uint16_t, int32_t>> m_fontCounts;
    std::vector<uint16_t> m_fontKeys;
    // Layout's element lists per row key and its row placement, kept for
    // their buffers (a clock's new text is laid out without allocating);
    // the lists are emptied when more keys gather than rows plus this.
    static constexpr size_t kLayoutRowListsKept = 64;
    std::unordered_map<int16_t, std::vector<CMyElementObj*>> m_layoutRows;
    orvia::engine2d::RowShaper::Placement m_placement;
    std::atomic<std::shared_ptr<const CDioTlsData>> m_display;
};
