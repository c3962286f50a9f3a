#include "text/fonts/FontFaceList.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

namespace orvia {

bool IsListedFontFace(const QString& family, bool scalable)
{
    return scalable && !family.isEmpty() && !family.startsWith(QLatin1Char('@'));
}

QStringList FontFaceNames()
{
    QStringList names;
    FcPattern* pattern = FcPatternCreate();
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

} // namespace orvia
