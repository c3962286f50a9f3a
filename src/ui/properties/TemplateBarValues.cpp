#include "ui/properties/TemplateBarValues.h"

#include "text/engine2d/templates/tagTemplate0.h"

#include <algorithm>
#include <array>

namespace orvia::ui {

namespace {

// The engine's code of each radio, without and with Page Center; the
// Placeholder (3) has none.
constexpr std::array<int32_t, 5> kTemplateBarPlainCodes = {0, 1, 2, -1, 4};
constexpr std::array<int32_t, 5> kTemplateBarCentredCodes = {5, 3, 6, -1, 7};

// The radio and Page Center of each engine code 0 to 7.
struct TemplateBarRadio
{
    int32_t radio;
    bool pageCentre;
};
constexpr std::array<TemplateBarRadio, 8> kTemplateBarRadioOfCode = {{
    {0, false}, {1, false}, {2, false}, {1, true}, {4, false}, {0, true}, {2, true}, {4, true},
}};

constexpr int32_t kTemplateBarCorrected = 1;
constexpr int32_t kTemplateBarCountFloor = 0;

int32_t TemplateBarCorrect(int32_t value, int32_t floor, int32_t ceiling)
{
    if (value < floor)
        return kTemplateBarCorrected;
    return std::min(value, ceiling);
}

} // namespace

int32_t CTemplateBarValues::JustificationCode(int32_t radio, bool pageCentre, int32_t previous)
{
    if (radio < 0 || radio >= static_cast<int32_t>(kTemplateBarPlainCodes.size()) || radio == kRadioPlaceholder)
        return previous;
    const size_t at = static_cast<size_t>(radio);
    return pageCentre ? kTemplateBarCentredCodes[at] : kTemplateBarPlainCodes[at];
}

void CTemplateBarValues::RadioOfCode(int32_t code, int32_t* radio, bool* pageCentre)
{
    TemplateBarRadio shown{kRadioNone, false};
    if (code >= 0 && code < static_cast<int32_t>(kTemplateBarRadioOfCode.size()))
        shown = kTemplateBarRadioOfCode[static_cast<size_t>(code)];
    *radio = shown.radio;
    *pageCentre = shown.pageCentre;
}

void CTemplateBarValues::CorrectNumbers()
{
    number = TemplateBarCorrect(number, kNumberMinimum, kNumberMaximum);
    priority = TemplateBarCorrect(priority, kTemplateBarCountFloor, kCountMaximum);
    textLines = TemplateBarCorrect(textLines, kTemplateBarCountFloor, kCountMaximum);
}

void CTemplateBarValues::RebuildJustification()
{
    justification = JustificationCode(radio, pageCentre, justification);
}

void CTemplateBarValues::ClickNumeric(bool on)
{
    numeric = on;
    if (on) {
        radio = kRadioRight;
        RebuildJustification();
    }
}

void CTemplateBarValues::ClickWordWrap(bool on)
{
    wordWrap = on;
    sizeToFit = false;
}

void CTemplateBarValues::ClickSizeToFit(bool on)
{
    sizeToFit = on;
    wordWrap = false;
}

void CTemplateBarValues::ClickExtUpdate(bool on)
{
    extUpdate = on;
    if (on)
        vlUpdate = true;
}

void CTemplateBarValues::ClickVlUpdate(bool on)
{
    vlUpdate = on;
    if (!on)
        extUpdate = false;
}

void CTemplateBarValues::ClickAutoFollow(bool on, int32_t fieldSpacing)
{
    autoFollow = on;
    spacing = on ? std::max(fieldSpacing, 0) : kNoSpacing;
}

void CTemplateBarValues::Reset(bool rightToLeft)
{
    radio = rightToLeft ? kRadioRight : kRadioNone;
    RebuildJustification();
    autoErase = numeric = wordWrap = sizeToFit = allCaps = autoFollow = vlUpdate = extUpdate = false;
    number = 0;
    priority = 1;
    textLines = 1;
    dataSource.clear();
    table.clear();
    column.clear();
    linkWord = 0;
    linkValue2 = 1;
    spacing = kNoSpacing;
}

void CTemplateBarValues::FromRecord(const tagTemplate0& record)
{
    number = record.number;
    priority = record.priority;
    textLines = record.textLines;
    name = record.name;
    justification = record.justification;
    RadioOfCode(record.justification, &radio, &pageCentre);
    autoErase = (record.options & tagTemplate0::kOptionAutoErase) != 0;
    numeric = (record.options & tagTemplate0::kOptionNumeric) != 0;
    wordWrap = (record.options & tagTemplate0::kOptionWordWrap) != 0;
    sizeToFit = record.sizeToFit != 0;
    allCaps = record.allCaps != 0;
    vlUpdate = record.remoteUpdate != 0;
    extUpdate = record.externalUpdate != 0;
    autoFollow = (record.autoFollow & 1) != 0;
    spacing = autoFollow ? record.autoFollowSpacing : kNoSpacing;
    linkWord = record.linkWord;
    linkValue2 = record.linkValue2;
    dataSource = record.dataSource;
    table = record.table;
    column = record.column;
}

void CTemplateBarValues::IntoRecord(tagTemplate0& record) const
{
    record.justification = justification;
    record.number = number;
    record.priority = priority;
    record.textLines = textLines;
    constexpr int32_t kBarOptions =
        tagTemplate0::kOptionAutoErase | tagTemplate0::kOptionNumeric | tagTemplate0::kOptionWordWrap;
    record.options = (record.options & ~kBarOptions) | (autoErase ? tagTemplate0::kOptionAutoErase : 0) |
                     (numeric ? tagTemplate0::kOptionNumeric : 0) | (wordWrap ? tagTemplate0::kOptionWordWrap : 0);
    record.sizeToFit = sizeToFit ? 1 : 0;
    record.allCaps = allCaps ? 1 : 0;
    record.remoteUpdate = vlUpdate ? 1 : 0;
    record.externalUpdate = extUpdate ? 1 : 0;
    record.autoFollow = autoFollow ? 1 : 0;
    if (autoFollow)
        record.autoFollowSpacing = std::max(spacing, 0);
    record.linkWord = linkWord;
    record.linkValue2 = linkValue2;
    record.dataSource = TemplateBarFitLinkText(dataSource, tagTemplate0::kLinkTextSize);
    record.table = TemplateBarFitLinkText(table, tagTemplate0::kLinkTextSize);
    record.column = TemplateBarFitLinkText(column, tagTemplate0::kLinkTextSize);
    record.name = name;
}

std::string TemplateBarFitLinkText(const std::string& text, size_t size)
{
    if (size == 0)
        return {};
    if (text.size() < size)
        return text;
    size_t length = size - 1;
    // Back off continuation bytes so that no character is cut in two.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

} // namespace orvia::ui
