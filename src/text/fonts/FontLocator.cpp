#include "text/fonts/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <set>

namespace orvia {

namespace {

// Generic family names: asking for one of them is never "missing".
bool IsGenericFamily(const std::string& folded)
{
    return folded == "sans-serif" || folded == "sans" || folded == "serif" || folded == "monospace"
        || folded == "mono" || folded == "system-ui" || folded == "cursive" || folded == "fantasy";
}

// A pattern for the request, before the configuration's substitutions.
FcPattern* CreatePattern(const FontRequest& request)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.EffectiveWeight()));
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

void Substitute(FcConfig* config, FcPattern* pattern)
{
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

// The families a substituted pattern binds strongly: the one asked for and
// the aliases the configuration gives the same binding.
std::set<std::string> StrongFamilies(const FcPattern* pattern)
{
    std::set<std::string> families;
    FcValue value;
    FcValueBinding binding;
    for (int id = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, id, &value, &binding) == FcResultMatch; ++id) {
        if (value.type == FcTypeString && binding != FcValueBindingWeak)
            families.insert(FoldFamilyName(reinterpret_cast<const char*>(value.u.s)));
    }
    return families;
}

bool HasAnyFamily(const FcPattern* match, const std::set<std::string>& families)
{
    FcChar8* name = nullptr;
    for (int id = 0; FcPatternGetString(match, FC_FAMILY, id, &name) == FcResultMatch; ++id) {
        if (families.count(FoldFamilyName(reinterpret_cast<const char*>(name))))
            return true;
    }
    return false;
}

std::optional<FontLocation> LocationOf(const FcPattern* match)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontLocation location;
    location.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
        location.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        location.family = reinterpret_cast<const char*>(family);
    return location;
}

} // namespace

FontLocator::FontLocator() : m_config(FcInitLoadConfigAndFonts()) {}

bool FontLocator::Rescan()
{
    FcConfig* fresh = FcInitLoadConfigAndFonts();
    if (!fresh)
        return false;
    FcConfig* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_configLock);
        old = m_config;
        m_config = fresh;
    }
    if (old)
        FcConfigDestroy(old);
    return true;
}

FontLocator::~FontLocator()
{
    if (m_config)
        FcConfigDestroy(m_config);
}

std::optional<FontLocation> FontLocator::Locate(const FontRequest& request)
{
    if (request.family.empty())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_configLock);
    if (!m_config)
        return std::nullopt;
    FcPattern* pattern = CreatePattern(request);
    Substitute(m_config, pattern);
    const std::set<std::string> strong = StrongFamilies(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<FontLocation> location;
    if (IsGenericFamily(FoldFamilyName(request.family)) || HasAnyFamily(match, strong))
        location = LocationOf(match);
    FcPatternDestroy(match);
    return location;
}

std::optional<FontLocation> FontLocator::LocateForCodepoint(const FontRequest& request, char32_t codepoint)
{
    std::lock_guard<std::mutex> lock(m_configLock);
    if (!m_config)
        return std::nullopt;
    FcPattern* pattern = CreatePattern(request);
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcCharSetDestroy(charset);
    Substitute(m_config, pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<FontLocation> location;
    FcCharSet* covered = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && FcCharSetHasChar(covered, codepoint))
        location = LocationOf(match);
    FcPatternDestroy(match);
    return location;
}

std::vector<FontVariant> FontLocator::Variants(const std::string& family)
{
    std::vector<FontVariant> variants;
    if (family.empty())
        return variants;
    std::scoped_lock lock(m_configLock);
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = nullptr;
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        fonts = FcFontList(m_config, pattern, objects);
    }
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* name = nullptr;
        FcChar8* style = nullptr;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        FcPatternGetString(font, FC_STYLE, 0, &style);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FontVariant variant;
        variant.family = reinterpret_cast<const char*>(name);
        variant.style = style ? reinterpret_cast<const char*>(style) : std::string();
        variant.weight = FcWeightToOpenType(weight);
        variant.italic = slant != FC_SLANT_ROMAN;
        variants.push_back(std::move(variant));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return variants;
}

} // namespace orvia
