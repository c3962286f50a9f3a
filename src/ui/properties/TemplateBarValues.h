#pragma once

// CTemplateBarValues: the values the "2D Text Template" bar shows for the
// field under edit, and the rules that tie them together: the justification
// radio and Page Center against the engine's justification code, the
// correction of the three numbers when they are saved, the option rules of a
// click (Numeric, Word Wrap against Size To Fit, Ext. Update against
// VL Update, Auto Follow and its spacing), Reset to Default, and the
// exchange with the engine's template record. A value type; the dialog keeps
// one and its controls show it.

#include <QString>

#include <cstdint>
#include <string>

struct tagTemplate0;

namespace orvia::ui {

class CTemplateBarValues
{
public:
    // Justification radios, in the bar's order.
    static constexpr int32_t kRadioNone = 0;
    static constexpr int32_t kRadioCenter = 1;
    static constexpr int32_t kRadioLeft = 2;
    static constexpr int32_t kRadioPlaceholder = 3;   // hidden: keeps the code
    static constexpr int32_t kRadioRight = 4;

    static constexpr int32_t kNumberMinimum = -1;
    static constexpr int32_t kNumberMaximum = 9999;
    static constexpr int32_t kCountMinimum = 1;       // priority and text lines, as the spin edits offer
    static constexpr int32_t kCountMaximum = 999;
    static constexpr int32_t kSpacingMaximum = 2000;
    static constexpr int32_t kNoSpacing = -1;
    static constexpr int32_t kMaximumLength = 300;

    // The engine's code for a radio and Page Center; the Placeholder keeps
    // `previous`.
    static int32_t JustificationCode(int32_t radio, bool pageCentre, int32_t previous);
    // The radio and Page Center that show a code (an unknown code: None).
    static void RadioOfCode(int32_t code, int32_t* radio, bool* pageCentre);

    // Saving: a number below its floor becomes 1, above its ceiling the
    // ceiling. The floors are -1 for Number and 0 for Priority and Text Lines.
    void CorrectNumbers();
    // The justification code from the radio and Page Center.
    void RebuildJustification();

    // The option rules of a click.
    void ClickNumeric(bool on);
    void ClickWordWrap(bool on);
    void ClickSizeToFit(bool on);
    void ClickExtUpdate(bool on);
    void ClickVlUpdate(bool on);
    // Off: the spacing becomes "none"; on: the field's spacing (0 for none).
    void ClickAutoFollow(bool on, int32_t fieldSpacing);

    bool IsLinkOn() const { return (linkWord & 0xFF) != 0; }
    void SetLinkOn(bool on) { linkWord = (linkWord & ~0xFF) | (on ? 1 : 0); }
    bool HasLinkTexts() const { return !dataSource.empty() && !table.empty() && !column.empty(); }

    // Reset to Default (Page Center is left as it is).
    void Reset(bool rightToLeft);

    // From and into the engine's record: the record's strings of the
    // database link are each at most 79 bytes, as the engine keeps them.
    void FromRecord(const tagTemplate0& record);
    void IntoRecord(tagTemplate0& record) const;

    int32_t number = 0;
    int32_t priority = 1;
    int32_t textLines = 1;
    QString name;
    int32_t radio = kRadioNone;
    bool pageCentre = false;
    int32_t justification = 0;
    bool autoErase = false;
    bool numeric = false;
    bool wordWrap = false;
    bool sizeToFit = false;
    bool allCaps = false;
    bool vlUpdate = false;
    bool extUpdate = false;
    bool autoFollow = false;
    int32_t spacing = kNoSpacing;
    // The link word: byte 0 is the link-on flag, the rest is kept.
    int32_t linkWord = 0;
    int32_t linkValue2 = 1;
    std::string dataSource;
    std::string table;
    std::string column;
    int32_t maximumLength = kMaximumLength;
};

// `text` cut to fit a NUL-terminated field of `size` bytes, never inside a
// UTF-8 sequence.
std::string TemplateBarFitLinkText(const std::string& text, size_t size);

} // namespace orvia::ui
