#include "automation/root/InstalledFonts.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <tuple>

namespace orvia::automation {

namespace {

// The Windows character sets a face can be listed in, each with the
// Fontconfig language whose coverage says the font has that page; the
// Western set last, so that a font taking a face's character set takes the
// Western one where the face has it.
struct InstalledFontsCharSetLanguage
{
    uint8_t charSet;
    const char* language;
    bool territoryCounts; // Chinese pages differ by territory
};
constexpr InstalledFontsCharSetLanguage kInstalledFontsCharSets[] = {
    {238, "pl", false},   // Central European
    {222, "th", false},   // Thai
    {204, "ru", false},   // Cyrillic
    {186, "lt", false},   // Baltic
    {178, "ar", false},   // Arabic
    {177, "he", false},   // Hebrew
    {163, "vi", false},   // Vietnamese
    {162, "tr", false},   // Turkish
    {161, "el", false},   // Greek
    {136, "zh-tw", true}, // Traditional Chinese
    {134, "zh-cn", true}, // Simplified Chinese
    {129, "ko", false},   // Korean
    {128, "ja", false},   // Japanese
    {0, "fr", false},     // Western
};

// One font of a face as Fontconfig lists it, before its character sets.
struct InstalledFontsFaceFont
{
    InstalledFaceStyle style;
    bool regularWidth = true;
    std::vector<uint8_t> charSets;
};

std::vector<uint8_t> InstalledFontsCharSetsOf(const FcLangSet* languages)
{
    std::vector<uint8_t> charSets;
    for (const InstalledFontsCharSetLanguage& page : kInstalledFontsCharSets) {
        const FcLangResult result =
            languages ? FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(page.language))
                      : FcLangDifferentLang;
        if (result == FcLangEqual || (result == FcLangDifferentTerritory && !page.territoryCounts))
            charSets.push_back(page.charSet);
    }
    if (charSets.empty())
        charSets.push_back(CInstalledFonts::kSymbolCharSet);
    return charSets;
}

// The font's style under the face: a font names its family and its style
// in the same order (the family of the whole set, then the member's own),
// so the style beside the matching family name is the one that face uses.
bool InstalledFontsReadFaceFont(FcPattern* font, const std::string& face, InstalledFontsFaceFont* out)
{
    int matched = -1;
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (face == reinterpret_cast<const char*>(name)) {
            matched = n;
            break;
        }
    }
    if (matched < 0)
        return false;
    FcChar8* style = nullptr;
    if (FcPatternGetString(font, FC_STYLE, matched, &style) != FcResultMatch)
        FcPatternGetString(font, FC_STYLE, 0, &style);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    FcLangSet* languages = nullptr;
    FcPatternGetLangSet(font, FC_LANG, 0, &languages);
    out->style.style = style ? reinterpret_cast<const char*>(style) : std::string();
    out->style.weight = FcWeightToOpenType(weight);
    out->style.italic = slant != FC_SLANT_ROMAN;
    out->regularWidth = width == FC_WIDTH_NORMAL;
    out->charSets = InstalledFontsCharSetsOf(languages);
    return true;
}

// The faces of a font file, as Fontconfig reads it; 0 when it is none.
int32_t InstalledFontFaces(const QByteArray& file)
{
    FcFontSet* set = FcFontSetCreate();
    if (!set)
        return 0;
    FcFileScan(set, nullptr, nullptr, nullptr, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue);
    const int32_t faces = set->nfont;
    FcFontSetDestroy(set);
    return faces;
}

} // namespace

int32_t CInstalledFonts::Install(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return 0;
    const QString file = info.absoluteFilePath();
    const QByteArray local = QFile::encodeName(file);
    const int32_t faces = InstalledFontFaces(local);
    if (faces == 0 || !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(local.constData())))
        return 0;
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
        m_files.push_back(file);
    return faces;
}

bool CInstalledFonts::Uninstall(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const auto found = std::find(m_files.begin(), m_files.end(), file);
    if (found == m_files.end())
        return false;
    m_files.erase(found);
    FcConfigAppFontClear(nullptr);
    for (const QString& kept : m_files) {
        const QByteArray local = QFile::encodeName(kept);
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(local.constData()));
    }
    return true;
}

std::vector<InstalledFaceStyle> CInstalledFonts::FaceStyles(const std::string& face)
{
    std::vector<InstalledFontsFaceFont> fonts;
    if (face.empty())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_LANG, nullptr);
    FcFontSet* set = nullptr;
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
        set = FcFontList(nullptr, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        InstalledFontsFaceFont font;
        if (InstalledFontsReadFaceFont(set->fonts[i], face, &font))
            fonts.push_back(std::move(font));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);

    // A fixed order whatever order the configuration lists its files in.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFontsFaceFont& a, const InstalledFontsFaceFont& b) {
        return std::tie(a.regularWidth, a.style.weight, a.style.italic, a.style.style)
               < std::tie(b.regularWidth, b.style.weight, b.style.italic, b.style.style);
    });
    std::vector<InstalledFaceStyle> styles;
    for (const InstalledFontsFaceFont& font : fonts) {
        for (uint8_t charSet : font.charSets) {
            InstalledFaceStyle style = font.style;
            style.charSet = charSet;
            const bool listed = std::any_of(styles.begin(), styles.end(), [&](const InstalledFaceStyle& s) {
                return s.style == style.style && s.weight == style.weight && s.italic == style.italic
                       && s.charSet == style.charSet;
            });
            if (!listed)
                styles.push_back(std::move(style));
        }
    }
    return styles;
}

} // namespace orvia::automation
