#include "assetdb/FontAvailability.h"

#include <QFontDatabase>

#include <cstring>

namespace orvia::assetdb {

FontAvailabilityState FontAvailability(const FontStyleRecord& style, const QStringList& families)
{
    if (style.bitmapFontId != 0)
        return FontAvailabilityState::Available;
    const QString face =
        QString::fromLatin1(style.font.lfFaceName, static_cast<qsizetype>(strnlen(style.font.lfFaceName,
                                                                                  sizeof style.font.lfFaceName)));
    const QString name = face.isEmpty() ? style.typeface : face;
    if (name.isEmpty())
        return FontAvailabilityState::Missing;
    return families.contains(name, Qt::CaseInsensitive) ? FontAvailabilityState::Available
                                                        : FontAvailabilityState::Missing;
}

void MarkFontAvailability(std::vector<FontStyleRecord>* styles)
{
    if (styles->empty())
        return;
    const QStringList families = QFontDatabase::families();
    for (FontStyleRecord& style : *styles)
        style.availability = FontAvailability(style, families);
}

} // namespace orvia::assetdb
