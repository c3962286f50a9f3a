#pragma once

// CLegacyRowBased: a template: a rectangle of rows placed in a window (by a
// CLegacy2DElement) whose text is replaced as a whole, by the operator, by
// automation and by data links, while the rest of the window stays. It has a
// field number and a name, an identity (property GUID), its settings
// (justification, size to fit, all caps, auto-follow, update switches, a
// database link), two font and effect pairs (its own font, used for its text
// when set, and a default font for characters that carry none), a background
// (kind 0 none, 2 and 3 a background object, 4 an image; the objects are the
// program's and are not owned here), rows of entries, and a caret and
// selection of its own.
//
// An erase of the window's text takes the rows' entries out under the
// window's erase generation and keeps them here, each with its row and the
// index and position it had, so that the erase can be taken back and done
// again (LegacyRowBasedErase.cpp). Kept entries are no part of the text:
// they are neither drawn, laid out nor stored, and they outlive the rows
// (a text replaced and taken back by the engine's undo finds them still).
//
// On air, new text reaches the drawing thread through display data: the
// updating thread makes new data (NewTlsData), installs it (SetTlsData),
// changes the text and hands the data over (SetTLSUpdate); the drawing thread
// takes it before it draws (UpdateIfNeeded), merging the template's new glyphs
// into the window's display data by an atomic exchange. The pending slot is an
// atomic shared pointer; everything else belongs to the editing thread.

#include "scene/ports/TemplateFieldRoles.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/DioTlsData.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/tagTemplate0.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class CLegacy2DElement;
class CMyDisplayData;
class CPrimitive;

class CLegacyRowBased : public orvia::ITemplateFieldRole
{
public:
    static constexpr int32_t kMaxRows = 4096;
    static constexpr int32_t kMaxEntriesPerRow = 65535;
    static constexpr uint32_t kRecordVersion = 1;

    // The library-wide switch that shows every template in capitals.
    static std::atomic<bool> M_bAllCapsOverride;

    explicit CLegacyRowBased(CMyDisplayData* owner = nullptr);
    ~CLegacyRowBased() override;
    CLegacyRowBased(const CLegacyRowBased&) = delete;
    CLegacyRowBased& operator=(const CLegacyRowBased&) = delete;

    // A copy of the template's content and settings (not its pending display data).
    std::unique_ptr<CLegacyRowBased> Clone(CMyDisplayData* owner) const;

    CMyDisplayData* Owner() const { return m_pOwner; }
    void SetOwner(CMyDisplayData* owner) { m_pOwner = owner; }
    CLegacy2DElement* Element() const { return m_pElement; }
    void SetElement(CLegacy2DElement* element) { m_pElement = element; }

    // The field as template data records read it (orvia::ITemplateFieldRole):
    // a field follows others while any of its follow flags is set.
    int32_t GetTemplateFieldNumber() const override { return m_nNumber; }
    bool TakesRemoteFieldUpdates() const override { return m_bRemoteUpdate; }
    bool TakesExternalFieldUpdates() const override { return m_bExternalUpdate; }
    bool FollowsOtherFields() const override { return m_nFollowFlags != 0; }
    QString GetTemplateFieldName() const override { return m_strName; }
    QString GetTemplateFieldIdentity() const override;
    QString GetTemplateFieldText() const override;
    CLegacyRowBased* GetRowBasedField() override { return this; }

    // Settings.
    void ApplySettings(const tagTemplate0& settings);   // everything but placement and text
    void FillSettings(tagTemplate0& settings) const;    // placement from the element, text from the rows
    int32_t Number() const { return m_nNumber; }
    void SetNumber(int32_t number) { m_nNumber = number; }
    const QString& Name() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }
    // The identity as "{...}" text, or without the braces.
    std::string PropertyGUID(bool braces = true) const;
    int32_t Justification() const { return m_nJustification; }
    void SetJustification(int32_t justification) { m_nJustification = justification; }
    bool IsSizeToFit() const { return m_bSizeToFit; }
    bool AllCaps() const { return m_bAllCaps; }
    int32_t TextLines() const { return m_nTextLines; }
    // The tagTemplate0::kOption* switches.
    int32_t Options() const { return m_nOptions; }
    bool HasOption(int32_t option) const { return (m_nOptions & option) != 0; }
    void SetOption(int32_t option, bool on) { m_nOptions = on ? (m_nOptions | option) : (m_nOptions & ~option); }
    int32_t FollowFlags() const { return m_nFollowFlags; }
    int32_t FollowSpacing() const { return m_nFollowSpacing; }
    void SetFollow(int32_t flags, int32_t spacing) { m_nFollowFlags = flags; m_nFollowSpacing = spacing; }
    bool RemoteUpdate() const { return m_bRemoteUpdate; }
    bool ExternalUpdate() const { return m_bExternalUpdate; }
    void SetRemoteUpdate(bool on) { m_bRemoteUpdate = on; }
    void SetExternalUpdate(bool on) { m_bExternalUpdate = on; }
    int32_t Priority() const { return m_nPriority; }
    // The database link: on when the low byte of the link word is set; its
    // data source (narrow text).
    bool HasDataLink() const { return (m_nLinkWord & 0xFF) != 0; }
    const std::string& DataSource() const { return m_strDataSource; }
    // The whole link as automation reads and writes it: the link word
    // (byte 0 on, byte 2 decimal places, byte 3 their flag), the record
    // number, and the data source, table and column texts.
    int32_t LinkWord() const { return m_nLinkWord; }
    void SetLinkWord(int32_t word) { m_nLinkWord = word; }
    int32_t LinkRecord() const { return m_nLinkValue2; }
    void SetLinkRecord(int32_t record) { m_nLinkValue2 = record; }
    const std::string& LinkTable() const { return m_strTable; }
    const std::string& LinkColumn() const { return m_strColumn; }
    void SetLinkTexts(std::string dataSource, std::string table, std::string column)
    {
        m_strDataSource = std::move(dataSource);
        m_strTable = std::move(table);
        m_strColumn = std::move(column);
    }

    // Fonts: the template's own pair (used when set) and the default pair.
    bool HasOwnFont() const { return m_bHasOwnFont; }
    const LOGFONTA& Font() const { return m_font; }
    // The own pair itself, for a font object that writes through to it
    // (SetColorFontProperties then applies it to the characters).
    LOGFONTA& FontRecord() { return m_font; }
    const EFFPAR& Effects() const { return m_effects; }
    EFFPAR& Effects() { return m_effects; }
    const LOGFONTA& DefaultFont() const { return m_defaultFont; }
    // The default pair itself, for a font object that refers to it.
    LOGFONTA& DefaultFontRecord() { return m_defaultFont; }
    EFFPAR& DefaultEffectsRecord() { return m_defaultEffects; }
    const EFFPAR& DefaultEffects() const { return m_defaultEffects; }
    bool HasDefaultFont() const { return m_bHasDefaultFont; }
    // The pair new text is written in: the own pair, else the default pair.
    void TextFont(LOGFONTA& font, EFFPAR& effects) const;
    // Gives the template its own font and applies it to every character.
    void SetColorFontProperties(const LOGFONTA& font, const EFFPAR& effects);
    void ChangeDefaultFont(const LOGFONTA& font, const EFFPAR& effects);
    // The template's two colour words (face and edge colour of its own pair).
    uint32_t ColorWord(int32_t index) const;

    // Background (objects owned by the program).
    int32_t BackgroundKind() const { return m_nBkgKind; }
    void SetBackground(int32_t kind, CPrimitive* object, CPrimitive* image);
    CPrimitive* BackgroundObject() const { return m_pBkgObject; }
    CPrimitive* BackgroundImage() const { return m_pBkgImage; }
    // The background primitive of the kind in use (the image for 4, the object
    // for 2 and 3), or null.
    CPrimitive* GetActiveTemplateBKG() const;

    // The input language stored with the field: a keyboard layout (its
    // language in the low 16 bits), 0 for none.
    uint32_t InputLanguage() const { return m_inputLanguage; }
    void SetInputLanguage(uint32_t layout) { m_inputLanguage = layout; }

    // Text.
    // Replaces the text: rows split at CR, LF or CR LF; capitals when the
    // template or the library-wide switch asks for them.
    void SetText(const QString& text, int32_t flags = 0);
    // Windows-1252 text.
    void SetText(const std::string& text, int32_t flags = 0);
    // The rows' text joined with `separator` (all rows; with allRows false
    // only the caret's row).
    QString GetUnicodeText(bool allRows = true, int32_t separator = 13) const;
    // Empties every row (one empty row stays) and puts the caret home.
    void ClearAll();
    // Types one character at the caret: CR opens a new row, backspace (8)
    // removes the character before the caret (joining rows at a row's start),
    // other codes are inserted (replacing the selection when there is one).
    // A numeric template takes only the characters IsAllowedCharacter lets
    // through; the first key after ArmAutoErase empties the template first.
    void HandleChar(char32_t code);
    // Whether typing may put the character in: every character, or for a
    // numeric template only digits, space, "$", "+", ",", "-", "." and the
    // first character of the locale's currency symbol.
    bool IsAllowedCharacter(char32_t code) const;
    // The template was selected for typing: with auto erase (and not while
    // it is being filled) the next typed key replaces its whole text.
    void ArmAutoErase();

    // ---- entries kept by an erase (LegacyRowBasedErase.cpp) ----
    // Takes every entry of the row out under `generation`; how many.
    int32_t EraseRowEntries(int32_t row, int32_t generation);
    // Takes out the row's entries at the recorded indices (ascending, as
    // the erase kept them) under `generation`: the same erase done again.
    int32_t EraseRowEntriesAt(int32_t row, int32_t generation, const std::vector<int32_t>& indices);
    // The index and position each kept entry of the row and generation
    // had, in the order they were kept.
    void KeptRowEntries(int32_t row, int32_t generation, std::vector<int32_t>& positions,
                        std::vector<int32_t>& indices) const;
    // Puts the row's kept entries of `generation` back: the n-th at
    // indices[n] (clamped to the row) as far as the lists reach, later ones
    // at the row's end; a missing row is made. How many came back.
    int32_t RestoreRowEntries(int32_t row, int32_t generation, const std::vector<int32_t>& positions,
                              const std::vector<int32_t>& indices);
    // The kept entries move to another template (this one read again).
    void MoveKeptEntriesTo(CLegacyRowBased& other);

    // Rows.
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    // Row `index`, or null. (The flag is accepted for the callers that pass
    // it: drawing threads read the display data instead of rows.)
    CLegacyRow* GetRow(int32_t index, bool forDisplay = false) const;
    const std::vector<std::unique_ptr<CLegacyRow>>& LegacyRowArray() const { return m_rows; }
    // The index-th character over the whole template (rows counted in
    // order): its object, font, effects and position; false past the end.
    bool GetCharacter(int32_t index, CMyCharObj** character, LOGFONTA* font, EFFPAR* effects,
                      orvia::engine2d::Point32* position) const;
    int32_t CharacterCount() const;

    // Caret and selection (row index, entry index before which text goes in).
    void HomeCursor(int32_t row = 0, int32_t entry = 0);
    void SetCaret(int32_t row, int32_t entry);
    int32_t CaretRow() const { return m_nCaretRow; }
    int32_t CaretEntry() const { return m_nCaretEntry; }
    // The character before the caret (the one just typed), and the one before it.
    CMyCharObj* CurrentElement() const;
    CMyCharObj* PreviousElement() const;
    void SelectAllChar();
    void ClearSelection(bool redraw = true);
    bool HasSelection() const;
    // Removes the selected characters; false when nothing was selected.
    bool DeleteSelection();
    // Places the caret at the entry under a client point; false when the
    // point is outside the template.
    bool HitElement(orvia::engine2d::Point32 point);
    // Selects the word under a client point.
    bool OnLButtonDblClk(orvia::engine2d::Point32 point);
    // Selects the entries [first, end) of row `row`, the caret after them;
    // false for a row or range that is not there.
    bool SelectEntries(int32_t row, int32_t first, int32_t end);

    // A full update: PreProcess keeps the template's effects in `scratch` and
    // its size-to-fit switch in `saved`; PostProcess lays the new text out,
    // puts the switch back and marks the template changed.
    void PreProcess(EFFPAR& scratch, int32_t& saved);
    void PostProcess(const EFFPAR& scratch, int32_t saved, void* reserved = nullptr);
    // Makes underline entries under every character when the template's font is underlined.
    void InsertUnderlines();
    // Gives every non-space character a blur copy; returns how many were made.
    int32_t CreateBlur(int32_t horizontal, int32_t vertical);

    // Geometry (client pixels). The union of the glyph boxes of the text.
    orvia::engine2d::Rect32 BoundingBox() const;
    // The baseline of row `row` plus `originY`; 0 for a missing row.
    int32_t GetBaselineY(int32_t row, int32_t originY = 0) const;
    // Resizes the template (its element keeps its position).
    void ResizeWindow(int32_t width, int32_t height);
    // Lays the rows out inside `placement`.
    void Layout(const orvia::engine2d::Rect32& placement);

    // Display data.
    // New data for this template: a snapshot of its current content. Null
    // for a template that is no region of its window's list (taken out of
    // it): the drawing thread would never take its data.
    std::shared_ptr<CDioTlsData> NewTlsData(const std::shared_ptr<const CDioTlsData>& current = nullptr) const;
    // Installs data as the one the next SetTLSUpdate fills; false for null data.
    bool SetTlsData(std::shared_ptr<CDioTlsData> data);
    std::shared_ptr<CDioTlsData> GetTlsData() const { return m_pStaging; }
    // Fills the data with the template's current text and hands it to the
    // drawing thread (a newer hand-over replaces one not yet taken).
    void SetTLSUpdate(std::shared_ptr<CDioTlsData> data, int32_t flags = 0);
    // Drawing thread: installs a pending hand-over into the window's display
    // data; true when there was one.
    bool UpdateIfNeeded();
    bool HasPendingUpdate() const { return static_cast<bool>(m_pPending.load()); }
    // Drops display data (the pending hand-over included).
    static void DeleteTLSData(CLegacyRowBased* row, std::shared_ptr<CDioTlsData>& data);

    // The plug-in property namespaces the program attached (not owned).
    void* NameSpaceMap() const { return m_pNameSpaceMap; }
    void SetNameSpaceMap(void* map) { m_pNameSpaceMap = map; }

    // Marks.
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool on) { m_bChanged = on; }
    bool IsFilling() const { return m_bFilling; }
    void SetFilling(bool on) { m_bFilling = on; }
    int32_t RegionIndex() const;

    // The template's record (docs/formats/text-engine.md).
    void Serialize(CArchive& ar);

    // Appends the template's glyphs and rows to display data (region `region`).
    void AppendDisplay(CDioTlsData& data, int32_t region) const;

private:
    struct KeptEntry
    {
        CLegacyRowEntry entry;
        int32_t generation = 0;
        int32_t row = 0;
        int32_t index = 0;
    };

    std::unique_ptr<CMyCharObj> MakeChar(char32_t code) const;
    void EnsureRow();
    void ClampCaret();
    void ClampAnchor();
    // Selection bounds in text order: (row, entry) of the start and the end.
    bool SelectionBounds(int32_t& r0, int32_t& e0, int32_t& r1, int32_t& e1) const;
    void Relayout();
    // Word wrap: breaks every row wider than `width` (CLegacyRow::WrapIndex)
    // into continuation rows; true when a row was broken.
    bool WrapRows(float width);
    // Puts the continuation rows back into the rows they were broken from;
    // true when there were any.
    bool JoinContinuations();
    // Where each row goes in the stored record: its stored row, and the
    // entries of that stored row before its own.
    struct StoredPlace
    {
        int32_t row;
        int32_t offset;
    };
    std::vector<StoredPlace> StoredPlaces() const;
    void StoreRows(CArchive& ar) const;
    void LoadRows(CArchive& ar);

    CMyDisplayData* m_pOwner;
    CLegacy2DElement* m_pElement = nullptr;

    int32_t m_nNumber = -1;
    QString m_strName;
    uint8_t m_guid[16] = {};
    int32_t m_nJustification = orvia::engine2d::kJustifyLeft;
    int32_t m_nPriority = 0;
    int32_t m_nTextLines = 1;
    int32_t m_nOptions = 0;
    bool m_bRemoteUpdate = true;
    bool m_bExternalUpdate = false;
    int32_t m_nFollowFlags = 0;
    int32_t m_nFollowSpacing = 0;
    bool m_bAllCaps = false;
    bool m_bSizeToFit = false;
    int32_t m_nLinkWord = 0;
    int32_t m_nLinkValue2 = 0;
    std::string m_strDataSource;
    std::string m_strTable;
    std::string m_strColumn;

    bool m_bHasOwnFont = false;
    LOGFONTA m_font;
    EFFPAR m_effects;
    bool m_bHasDefaultFont = true;
    LOGFONTA m_defaultFont;
    EFFPAR m_defaultEffects;

    int32_t m_nBkgKind = 0;
    uint32_t m_inputLanguage = 0;
    CPrimitive* m_pBkgObject = nullptr;
    CPrimitive* m_pBkgImage = nullptr;

    std::vector<std::unique_ptr<CLegacyRow>> m_rows;
    std::vector<KeptEntry> m_kept;   // taken out by erases, oldest first
    int32_t m_nCaretRow = 0;
    int32_t m_nCaretEntry = 0;
    int32_t m_nAnchorRow = -1;     // selection anchor; -1: no selection
    int32_t m_nAnchorEntry = 0;
    bool m_bChanged = false;
    bool m_bFilling = false;
    bool m_bErasePending = false;   // auto erase: the next typed key empties the template

    std::shared_ptr<CDioTlsData> m_pStaging;
    std::atomic<std::shared_ptr<const CDioTlsData>> m_pPending;   // handed over, not yet taken
    void* m_pNameSpaceMap = nullptr;
};
