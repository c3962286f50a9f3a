#include "ui/properties/FontStylePageFonts.h"

#include "text/fonts/FontFaceList.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

namespace orvia::ui {

namespace {

constexpr uint16_t kFontStylePrimaryMask = 0x3FF;

// A language's ANSI code page as a character set, with the Fontconfig
// language whose coverage stands for that character set.
struct FontStyleCharsetLanguage
{
    uint16_t language;
    int32_t charset;
};

constexpr FontStyleCharsetLanguage kFontStyleCharsets[] = {
    {0x01, 178}, // Arabic
    {0x04, 134}, // Chinese
    {0x05, 238}, // Czech
    {0x06, 0},   // Danish
    {0x07, 0},   // German
    {0x08, 161}, // Greek
    {0x09, 0},   // English
    {0x0A, 0},   // Spanish
    {0x0B, 0},   // Finnish
    {0x0C, 0},   // French
    {0x0D, 177}, // Hebrew
    {0x0E, 238}, // Hungarian
    {0x10, 0},   // Italian
    {0x11, 128}, // Japanese
    {0x12, 129}, // Korean
    {0x13, 0},   // Dutch
    {0x14, 0},   // Norwegian
    {0x15, 238}, // Polish
    {0x16, 0},   // Portuguese
    {0x19, 204}, // Russian
    {0x1D, 0},   // Swedish
    {0x1E, 222}, // Thai
    {0x1F, 162}, // Turkish
    {0x22, 204}, // Ukrainian
    {0x25, 186}, // Estonian
    {0x26, 186}, // Latvian
    {0x27, 186}, // Lithuanian
    {0x2A, 163}, // Vietnamese
};

struct FontStyleCharsetLang
{
    int32_t charset;
    const char* lang;
};

constexpr FontStyleCharsetLang kFontStyleCharsetLangs[] = {
    {0, "en"},   {128, "ja"}, {129, "ko"}, {134, "zh-cn"}, {161, "el"}, {162, "tr"}, {163, "vi"},
    {177, "he"}, {178, "ar"}, {186, "lt"}, {204, "ru"},    {222, "th"}, {238, "cs"},
};

struct FontStyleScriptFace
{
    uint16_t language;
    const char* face;
};

constexpr FontStyleScriptFace kFontStyleScriptFaces[] = {
    {0x39, "Mangal"},  {0x3E, "Kartika"}, {0x45, "Vrinda"},            {0x46, "Raavi"},  {0x47, "Shruti"},
    {0x49, "Latha"},   {0x4A, "Gautami"}, {0x5A, "Estrangelo Edessa"}, {0x65, "MV Boli"},
};

struct FontStyleLocaleLanguage
{
    QLocale::Language locale;
    uint16_t language;
};

constexpr FontStyleLocaleLanguage kFontStyleLocales[] = {
    {QLocale::Arabic, 0x01},    {QLocale::Chinese, 0x04},   {QLocale::Czech, 0x05},     {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},    {QLocale::Greek, 0x08},     {QLocale::English, 0x09},   {QLocale::Spanish, 0x0A},
    {QLocale::Finnish, 0x0B},   {QLocale::French, 0x0C},    {QLocale::Hebrew, 0x0D},    {QLocale::Hungarian, 0x0E},
    {QLocale::Italian, 0x10},   {QLocale::Japanese, 0x11},  {QLocale::Korean, 0x12},    {QLocale::Dutch, 0x13},
    {QLocale::NorwegianBokmal, 0x14}, {QLocale::Polish, 0x15}, {QLocale::Portuguese, 0x16}, {QLocale::Russian, 0x19},
    {QLocale::Swedish, 0x1D},   {QLocale::Thai, 0x1E},      {QLocale::Turkish, 0x1F},   {QLocale::Ukrainian, 0x22},
    {QLocale::Estonian, 0x25},  {QLocale::Latvian, 0x26},   {QLocale::Lithuanian, 0x27}, {QLocale::Vietnamese, 0x2A},
    {QLocale::Hindi, 0x39},     {QLocale::Malay, 0x3E},     {QLocale::Bengali, 0x45},   {QLocale::Punjabi, 0x46},
    {QLocale::Gujarati, 0x47},  {QLocale::Tamil, 0x49},     {QLocale::Telugu, 0x4A},    {QLocale::Syriac, 0x5A},
    {QLocale::Divehi, 0x65},
};

QStringList FontStyleCharsetFamilies(int32_t charset)
{
    const char* lang = nullptr;
    for (const FontStyleCharsetLang& entry : kFontStyleCharsetLangs) {
        if (entry.charset == charset)
            lang = entry.lang;
    }
    if (!lang)
        return orvia::FontFaceNames();
    return orvia::FontFaceNamesForLanguage(lang);
}

FcPattern* FontStyleFamilyPattern(const QString& face)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = face.toUtf8();
    if (pattern)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    return pattern;
}

std::vector<FontStyleFace> FontStyleFaceStyles(const QString& face)
{
    std::vector<FontStyleFace> styles;
    FcPattern* pattern = FontStyleFamilyPattern(face);
    FcObjectSet* objects = FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SCALABLE, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcBool scalable = FcFalse;
        FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable);
        FcChar8* style = nullptr;
        if (scalable != FcTrue || FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style) != FcResultMatch)
            continue;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
        FontStyleFace entry;
        entry.style = QString::fromUtf8(reinterpret_cast<const char*>(style));
        entry.weight = FcWeightToOpenType(weight);
        entry.italic = slant != FC_SLANT_ROMAN;
        styles.push_back(entry);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return styles;
}

int32_t FontStyleSpaceWidth(const QString& face, int32_t height)
{
    QFont font(face);
    font.setPixelSize(height > 0 ? height : 1);
    return QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
}

} // namespace

CFontStyleCatalogue SystemFontStyleCatalogue()
{
    CFontStyleCatalogue catalogue;
    catalogue.allFamilies = [] { return orvia::FontFaceNames(); };
    catalogue.charsetFamilies = &FontStyleCharsetFamilies;
    catalogue.faceFamilies = [](const QString& face) { return orvia::FontFaceNamesOfFamily(face); };
    catalogue.faceStyles = &FontStyleFaceStyles;
    catalogue.spaceWidth = &FontStyleSpaceWidth;
    return catalogue;
}

int32_t FontStyleCharsetOfLanguage(uint16_t languageId)
{
    const uint16_t primary = languageId & kFontStylePrimaryMask;
    for (const FontStyleCharsetLanguage& entry : kFontStyleCharsets) {
        if (entry.language == primary)
            return entry.charset;
    }
    return -1;
}

QString FontStyleLanguageFace(uint16_t languageId)
{
    const uint16_t primary = languageId & kFontStylePrimaryMask;
    for (const FontStyleScriptFace& entry : kFontStyleScriptFaces) {
        if (entry.language == primary)
            return QString::fromLatin1(entry.face);
    }
    return QString();
}

uint16_t FontStyleInputLanguage()
{
    const QInputMethod* input = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::inputMethod()
                                    : nullptr;
    const QLocale locale = input ? input->locale() : QLocale::system();
    for (const FontStyleLocaleLanguage& entry : kFontStyleLocales) {
        if (entry.locale == locale.language())
            return entry.language;
    }
    return 0x09;
}

} // namespace orvia::ui
