#include "text/richtext/BidiClassTable.h"

#include <hb.h>

#include <algorithm>
#include <iterator>

namespace orvia {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c)
{
    // Ranges are sorted and disjoint: find the last one starting at or before c.
    auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                               [](char32_t value, const Range& r) { return value < r.first; });
    return it != std::begin(ranges) && c <= std::prev(it)->last;
}

const Range kParagraphSeparators[] = {{0x0A, 0x0A}, {0x0D, 0x0D}, {0x1C, 0x1E}, {0x85, 0x85}, {0x2029, 0x2029}};
const Range kSegmentSeparators[] = {{0x09, 0x09}, {0x0B, 0x0B}, {0x1F, 0x1F}};
const Range kWhiteSpace[] = {{0x0C, 0x0C}, {0x20, 0x20}, {0x1680, 0x1680}, {0x2000, 0x200A},
                             {0x2028, 0x2028}, {0x205F, 0x205F}, {0x3000, 0x3000}};
const Range kBoundaryNeutral[] = {{0x00, 0x08}, {0x0E, 0x1B}, {0x7F, 0x84}, {0x86, 0x9F}, {0xAD, 0xAD},
                                  {0x180E, 0x180E}, {0x200B, 0x200D}, {0x202A, 0x202E}, {0x2060, 0x206F},
                                  {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF}};
const Range kEuropeanNumbers[] = {{0x30, 0x39}, {0xB2, 0xB3}, {0xB9, 0xB9}, {0x06F0, 0x06F9},
                                  {0x2070, 0x2070}, {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2488, 0x249B},
                                  {0xFF10, 0xFF19}, {0x1D7CE, 0x1D7FF}, {0x1F100, 0x1F10A}};
const Range kNumberSeparators[] = {{0x2B, 0x2B}, {0x2D, 0x2D}, {0x207A, 0x207B}, {0x208A, 0x208B},
                                   {0x2212, 0x2212}, {0xFB29, 0xFB29}, {0xFE62, 0xFE63},
                                   {0xFF0B, 0xFF0B}, {0xFF0D, 0xFF0D}};
const Range kNumberTerminators[] = {{0x23, 0x25}, {0xA2, 0xA5}, {0xB0, 0xB1}, {0x0609, 0x060A},
                                    {0x066A, 0x066A}, {0x09F2, 0x09F3}, {0x09FB, 0x09FB}, {0x0AF1, 0x0AF1},
                                    {0x0BF9, 0x0BF9}, {0x0E3F, 0x0E3F}, {0x17DB, 0x17DB}, {0x2030, 0x2034},
                                    {0x20A0, 0x20CF}, {0x212E, 0x212E}, {0x2213, 0x2213}, {0xA838, 0xA839},
                                    {0xFE5F, 0xFE5F}, {0xFE69, 0xFE6A}, {0xFF03, 0xFF05}, {0xFFE0, 0xFFE1},
                                    {0xFFE5, 0xFFE6}};
const Range kCommonSeparators[] = {{0x2C, 0x2C}, {0x2E, 0x2F}, {0x3A, 0x3A}, {0xA0, 0xA0}, {0x060C, 0x060C},
                                   {0x202F, 0x202F}, {0x2044, 0x2044}, {0xFE50, 0xFE50}, {0xFE52, 0xFE52},
                                   {0xFE55, 0xFE55}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0F}, {0xFF1A, 0xFF1A}};
const Range kArabicNumbers[] = {{0x0600, 0x0605}, {0x0660, 0x0669}, {0x066B, 0x066C}, {0x06DD, 0x06DD},
                                {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x10D30, 0x10D39}, {0x10E60, 0x10E7E}};
const Range kArabicLetters[] = {{0x0600, 0x07BF}, {0x0860, 0x08FF}, {0xFB50, 0xFDCF}, {0xFDF0, 0xFDFF},
                                {0xFE70, 0xFEFF}, {0x10D00, 0x10D3F}, {0x10F30, 0x10F6F},
                                {0x1EC70, 0x1ECBF}, {0x1ED00, 0x1ED4F}, {0x1EE00, 0x1EEFF}};
const Range kRightToLeft[] = {{0x0590, 0x05FF}, {0x07C0, 0x085F}, {0xFB1D, 0xFB4F}, {0x10800, 0x10FFF},
                              {0x1E800, 0x1EFFF}};

BidiClass ClassOfCategory(hb_unicode_general_category_t category)
{
    switch (category) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return BidiClass::NSM;
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_NUMBER:
    case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CURRENCY_SYMBOL:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_SYMBOL:
    case HB_UNICODE_GENERAL_CATEGORY_MATH_SYMBOL:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_SYMBOL:
        return BidiClass::ON;
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        return BidiClass::WS;
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        return BidiClass::B;
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return BidiClass::BN;
    default:
        return BidiClass::L;
    }
}

} // namespace

BidiClass BidiClassOf(char32_t c)
{
    if (c < 0x80 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return BidiClass::L;   // the common case first
    switch (c) {
    case 0x200E:
        return BidiClass::L;
    case 0x200F:
        return BidiClass::R;
    case 0x061C:
        return BidiClass::AL;
    default:
        break;
    }
    if (InRanges(kParagraphSeparators, c))
        return BidiClass::B;
    if (InRanges(kSegmentSeparators, c))
        return BidiClass::S;
    if (InRanges(kWhiteSpace, c))
        return BidiClass::WS;
    if (InRanges(kBoundaryNeutral, c))
        return BidiClass::BN;
    if (InRanges(kEuropeanNumbers, c))
        return BidiClass::EN;
    if (InRanges(kNumberSeparators, c))
        return BidiClass::ES;
    if (InRanges(kNumberTerminators, c))
        return BidiClass::ET;
    if (InRanges(kCommonSeparators, c))
        return BidiClass::CS;
    if (InRanges(kArabicNumbers, c))
        return BidiClass::AN;
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    const BidiClass byCategory = ClassOfCategory(category);
    if (byCategory == BidiClass::NSM)
        return byCategory;
    if (InRanges(kArabicLetters, c))
        return BidiClass::AL;
    if (InRanges(kRightToLeft, c))
        return BidiClass::R;
    return byCategory;
}

} // namespace orvia
