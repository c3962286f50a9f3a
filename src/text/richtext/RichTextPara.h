#pragma once

// CRichTextPara: one paragraph of rich text: its characters with their
// formats, the paragraph's settings, and its layout into lines, runs and
// glyphs.
//
// Text is UTF-16; a lone surrogate that comes in is stored as U+FFFD. Each
// character refers to an entry of the paragraph's format table, so equal
// formats are stored once.
//
// Layout (Layout) itemises the text by bidirectional level, script, font and
// format, shapes each item with HarfBuzz, breaks lines at white space and
// between CJK characters (or anywhere, when a word alone is wider than the
// line), reorders each line's runs for display and places every glyph.
// Characters that the format's font lacks are shown from a font that has them
// (Fontconfig's choice). Any change to the text or the settings discards the
// layout; the glyph, run and line objects it made are then gone.
//
// Threads: a paragraph belongs to one thread at a time (its template's),
// except the default and current character formats, which the text page reads
// and writes from the user-interface thread: each is a Guarded value.

#include "platform/threads/Guarded.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/DigitSubstitution.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextRun.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

class CArchive;
class CGlyphFontCache;
namespace orvia {
class IGlyphCharacterMaker;
class IRichEditControl;
class ParagraphLayout;
}

class CRichTextPara
{
public:
    // Option word: the text is typed vertically.
    static constexpr uint32_t kOptionVertical = 0x00400000;
    // Effects word: the paragraph reads right to left.
    static constexpr uint32_t kEffectRightToLeft = 0x00000001;
    // Alignment values (the alignment word's mask is 0x10008).
    static constexpr uint16_t kAlignLeft = 1;
    static constexpr uint16_t kAlignRight = 2;
    static constexpr uint16_t kAlignCenter = 3;
    static constexpr uint32_t kAlignmentMask = 0x10008;
    // Most formats one paragraph can hold.
    static constexpr size_t kMaxFormats = 0xFFFF;

    CRichTextPara();
    explicit CRichTextPara(const QString& text, const orvia::CharFormat2A& format = orvia::DefaultCharFormat());
    // Copies text, formats and settings; a laid-out paragraph's copy is laid
    // out the same way.
    CRichTextPara(const CRichTextPara& other);
    // What a copy does with the original's layout: makes it again, or leaves
    // the copy without one (a copy that is edited or laid out anew at once,
    // which would discard or replace it).
    enum class CopyLayout { Same, None };
    CRichTextPara(const CRichTextPara& other, CopyLayout layout);
    CRichTextPara& operator=(const CRichTextPara& other);
    ~CRichTextPara();

    // ---- characters ----
    int32_t GetCharCount() const { return static_cast<int32_t>(m_chars.size()); }
    // The character at `index`; null outside the text.
    CRichTextChar* GetChar(int32_t index);
    const CRichTextChar* GetChar(int32_t index) const;
    // The text, embedded objects as character 2.
    QString GetText() const;
    // Replaces the whole text, in the current character format.
    void SetText(const QString& text);
    // Inserts at `position` (clamped to the text; a position between the two
    // halves of a surrogate pair moves past the pair) in the current format
    // or the one given.
    void InsertText(int32_t position, const QString& text);
    void InsertText(int32_t position, const QString& text, const orvia::CharFormat2A& format);
    // Inserts a soft line break before each of `positions` (ascending, each
    // a position in the text as it is before any of them, clamped and moved
    // past a surrogate pair as InsertText does), each in the format of the
    // character before its position (the first character's at 0): the same
    // text as inserting them one at a time from the last one back, in one
    // pass over the text however many there are.
    void InsertSoftBreaks(const std::vector<int32_t>& positions);
    // Inserts an embedded picture or movie (character 2 of that kind).
    void InsertObject(int32_t position, uint8_t kind);
    // Deletes up to `count` characters from `position`; a range that cuts a
    // surrogate pair takes the whole pair.
    void DeleteChars(int32_t position, int32_t count);
    // Converts the text to capitals (characters whose capital is one UTF-16
    // unit; others stay as they are, so that positions do not move).
    void MakeUpper();
    // Appends the other paragraph's characters with their formats.
    void Merge(const CRichTextPara& other);
    // Gives `target` this paragraph's settings and formats (not its text).
    void CopySettingsTo(CRichTextPara* target) const;

    // ---- formats ----
    int32_t GetFormatCount() const { return static_cast<int32_t>(m_formats.size()); }
    const orvia::CharFormat2A& GetFormat(uint16_t index) const;
    // The format of a character (the default format outside the text).
    orvia::CharFormat2A GetCharFormat(int32_t index) const;
    // Applies a format to the characters [start, end).
    void SetCharFormat(int32_t start, int32_t end, const orvia::CharFormat2A& format);
    orvia::CharFormat2A GetDefaultCharFormat() const;
    // A face name beginning with '@' is stored without it.
    void SetDefaultCharFormat(orvia::CharFormat2A format);
    orvia::CharFormat2A GetCurrentCharFormat() const;
    void SetCurrentCharFormat(orvia::CharFormat2A format);
    uint32_t GetKeyboardLayout() const { return m_keyboardLayout; }
    void SetKeyboardLayout(uint32_t layout) { m_keyboardLayout = layout; }

    // ---- paragraph settings ----
    uint32_t GetOptions() const { return m_options; }
    void SetOptions(uint32_t options);
    bool IsVertical() const { return (m_options & kOptionVertical) != 0; }
    void SetVertical(bool vertical);
    uint32_t GetEffects() const { return m_effects; }
    void SetEffects(uint32_t effects);
    bool IsRightToLeft() const { return (m_effects & kEffectRightToLeft) != 0; }
    void SetRightToLeft(bool rightToLeft);
    uint16_t GetAlignment() const { return m_alignment; }
    void SetAlignment(uint16_t alignment);
    void GetSelection(int32_t* start, int32_t* end) const;
    void SetSelection(int32_t start, int32_t end);
    // Line breaks (paragraph ends and soft line breaks) get one glyph each at
    // layout, in a run of their own at the end of their line, so that every
    // character of the text has a glyph (the 3D text draws a node per glyph).
    // Off by default; copied with the settings, not stored.
    bool GetBreakGlyphs() const { return m_breakGlyphs; }
    void SetBreakGlyphs(bool on);
    double GetFontScale() const { return m_fontScale; }
    orvia::DigitSubstitution GetDigitSubstitution() const { return m_digits; }
    // The paragraph-wide font scale and digit substitution (also given to
    // every line at layout).
    void SetScaleAndDigits(double fontScale, orvia::DigitSubstitution digits);

    // ---- exchange with a rich-edit field (RichTextParaRichEdit.cpp) ----
    // FillRichEdit options: empty the field first; give it the paragraph
    // format (alignment, direction) too.
    static constexpr uint32_t kFillReplaceAll = 0x1;
    static constexpr uint32_t kFillParagraphFormat = 0x2;
    // WriteToRichEdit flags: character formats; paragraph format.
    static constexpr uint32_t kWriteCharFormats = 0x1;
    static constexpr uint32_t kWriteParagraphFormat = 0x2;
    // The character code an embedded object has in a field.
    static constexpr char16_t kObjectReplacement = 0xFFFC;

    // Writes the characters with their formats into the field at its
    // selection (the whole field with kFillReplaceAll, after which the
    // paragraph's selection is selected; otherwise the caret follows the
    // text). False without a field.
    bool FillRichEdit(orvia::IRichEditControl* control, uint32_t options) const;
    // Takes text, character formats, paragraph format and selection from the
    // field (U+FFFC becomes an embedded picture; lone surrogates U+FFFD).
    // False, the paragraph unchanged, without a field or when the field
    // holds more than kMaxStoredChars.
    bool ReadFromRichEdit(const orvia::IRichEditControl* control);
    // Gives the field's text, as far as it goes, the paragraph's character
    // formats and/or paragraph format; the field's selection is kept. False
    // without a field.
    bool WriteToRichEdit(orvia::IRichEditControl* control, uint32_t flags) const;

    // ---- storage ----
    // Stores or loads the paragraph record (docs/formats/richtext-para.md):
    // text, formats and settings; layout is made again after loading. A
    // record that is not one (another program's bytes, a later version,
    // indexes out of range) throws CArchiveException and leaves the paragraph
    // as it was.
    void Serialize(CArchive& ar);
    static constexpr uint32_t kRecordMagic = 0x50545252;   // "RRTP"
    static constexpr uint16_t kRecordVersion = 1;
    static constexpr uint64_t kMaxStoredChars = uint64_t{1} << 24;

    // ---- layout ----
    // Lays the paragraph out to lines at most `maxWidth` pixels wide (no
    // wrapping when not positive) with the paragraph's scale and digits.
    // Null cache: the process's. False when no font could be opened (the
    // paragraph then has no lines).
    bool Layout(double maxWidth, CGlyphFontCache* cache = nullptr);
    bool Layout(double maxWidth, double fontScale, orvia::DigitSubstitution digits,
                CGlyphFontCache* cache = nullptr);
    bool IsLaidOut() const { return m_laidOut; }
    double GetLayoutWidth() const { return m_layoutWidth; }
    // Sum of the line heights.
    double GetHeight() const;

    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    CRichTextLine* GetLine(int32_t index);
    const CRichTextLine* GetLine(int32_t index) const;
    // The line that holds a character (the last line for the end of the
    // text); -1 before layout.
    int32_t GetLineOfChar(int32_t charIndex) const;

    int32_t GetGlyphCount() const { return static_cast<int32_t>(m_glyphIndex.size()); }
    CRichTextGlyph* GetGlyph(int32_t index);
    const CRichTextGlyph* GetGlyph(int32_t index) const;
    int32_t GetLineOfGlyph(int32_t glyphIndex) const;
    int32_t GetFirstGlyphOfLine(int32_t lineIndex) const;

    // Gives every laid-out glyph without a node a 3D character of its own:
    // the maker's glyph constructor with the glyph's code, font and glyph id,
    // no template, build parameter -100000, scale 1.0 and no flags. Glyphs
    // that already have a node keep it. The glyphs are asked for line by
    // line from `firstLine` to `lastLine` (-1: the last line), each line's
    // characters in reading order with the glyphs of each character, so the
    // nodes come in the order of the text. Returns the number of nodes made.
    int32_t BuildGlyphCharacters(orvia::IGlyphCharacterMaker& maker, int32_t firstLine = 0, int32_t lastLine = -1);

private:
    friend class orvia::ParagraphLayout;

    uint16_t FormatIndexOf(const orvia::CharFormat2A& format);
    // Whether `position` falls between the two halves of a surrogate pair.
    bool SplitsPair(int32_t position) const;
    void InsertUnits(int32_t position, const QString& text, uint16_t format, uint8_t kind);
    void Renumber(int32_t from);
    void DiscardLayout();
    void CopyFrom(const CRichTextPara& other, CopyLayout layout = CopyLayout::Same);

    std::vector<CRichTextChar> m_chars;
    std::vector<orvia::CharFormat2A> m_formats;

    orvia::Guarded<orvia::CharFormat2A> m_defaultFormat;
    orvia::Guarded<orvia::CharFormat2A> m_currentFormat;

    uint32_t m_keyboardLayout = 0;
    uint32_t m_options = 0;
    uint32_t m_effects = 0;
    uint16_t m_alignment = kAlignLeft;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    double m_fontScale = 1.0;
    orvia::DigitSubstitution m_digits = orvia::DigitSubstitution::None;
    bool m_breakGlyphs = false;

    // Layout results.
    bool m_laidOut = false;
    double m_layoutWidth = 0.0;
    CGlyphFontCache* m_layoutCache = nullptr;
    std::vector<CRichTextLine> m_lines;
    std::vector<CRichTextGlyph*> m_glyphIndex;   // paragraph glyph order
};
