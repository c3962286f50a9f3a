#include "automation/elements/KeyboardLayoutChoice.h"

#include "automation/ports/KeyboardLayouts.h"

namespace orvia::automation {

namespace {

constexpr uint32_t kLanguageMask = 0xFFFF;
constexpr int kAbbreviationLetters = 2;

// How a layout was found: the handle itself and the language-and-country
// form stay as listed; the others take the language's default layout.
enum class Match { kNone, kAsListed, kByLanguage };

uint16_t LanguageOf(uint32_t handle)
{
    return static_cast<uint16_t>(handle & kLanguageMask);
}

Match FindByName(const QString& name, const std::vector<KeyboardLayout>& installed, uint32_t* found)
{
    for (const KeyboardLayout& layout : installed) {
        const auto same = [&](const QString& text) { return !text.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0; };
        if (same(layout.abbreviation.left(kAbbreviationLetters)) || same(layout.language)) {
            *found = layout.handle;
            return Match::kByLanguage;
        }
        if (!layout.language.isEmpty() && same(QStringLiteral("%1 (%2)").arg(layout.language, layout.country))) {
            *found = layout.handle;
            return Match::kAsListed;
        }
    }
    return Match::kNone;
}

Match FindByNumber(uint32_t value, const std::vector<KeyboardLayout>& installed, uint32_t* found)
{
    const bool wholeHandle = (value & ~kLanguageMask) != 0;
    for (const KeyboardLayout& layout : installed) {
        if (wholeHandle ? layout.handle == value : LanguageOf(layout.handle) == value) {
            *found = layout.handle;
            return wholeHandle ? Match::kAsListed : Match::kByLanguage;
        }
    }
    return Match::kNone;
}

} // namespace

bool ChooseKeyboardLayout(const Variant& language, const IKeyboardLayouts& layouts, uint32_t* layout)
{
    const Variant& value = language.IsByRef() && language.ByRef() ? *language.ByRef() : language;
    const std::vector<KeyboardLayout> installed = layouts.InstalledLayouts();
    uint32_t found = 0;
    Match match = Match::kNone;
    switch (value.BaseType()) {
    case VT_I2:
        if (value.Int64() != 0)
            match = FindByNumber(static_cast<uint16_t>(value.Int64()), installed, &found);
        break;
    case VT_I4:
        if (value.Int64() != 0)
            match = FindByNumber(static_cast<uint32_t>(value.Int64()), installed, &found);
        break;
    case VT_BSTR:
        if (!value.String().isEmpty())
            match = FindByName(value.String(), installed, &found);
        break;
    default:
        break;
    }
    if (match == Match::kNone)
        return false;
    if (match == Match::kByLanguage) {
        const uint32_t standard = layouts.DefaultLayoutOf(LanguageOf(found));
        if (standard != 0 && LanguageOf(standard) == LanguageOf(found))
            found = standard;
    }
    *layout = found;
    return true;
}

} // namespace orvia::automation
