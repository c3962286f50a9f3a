#include "text/fonts/FontFaceList.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

namespace orvia {

bool IsListedFontFace(const QString& family, bool scalable)
{
    return scalable && !family.isEmpty() && !family.startsWith(QLatin1Char('@'));
}

namespace {

// The scalable families of the fonts that match the pattern, each once,
// sorted; only `onlyFamily` (any case) when it is given. Frees the pattern.
QStringList FontFaceListFamilies(FcPattern* pattern, const QString& onlyFamily)
{
    QStringList names;
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SCALABLE, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    QSet<QString> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcBool scalable = FcFalse;
        FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable);
        FcChar8* family = nullptr;
        // A font may carry its family in several languages: each counts.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
            if (!onlyFamily.isEmpty() && name.compare(onlyFamily, Qt::CaseInsensitive) != 0)
                continue;
            if (IsListedFontFace(name, scalable == FcTrue) && !seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

QStringList FontFaceNames()
{
    return FontFaceListFamilies(FcPatternCreate(), QString());
}

QStringList FontFaceNamesForLanguage(const char* language)
{
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    if (pattern && langs) {
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
    }
    if (langs)
        FcLangSetDestroy(langs);
    return FontFaceListFamilies(pattern, QString());
}

QStringList FontFaceNamesOfFamily(const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    if (pattern)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    return FontFaceListFamilies(pattern, family);
}

} // namespace orvia
