#pragma once

// IFontCatalogue: the asset browser's font styles as text windows and 3D
// text templates look them up while they read formatted text: by hot-key
// name ("Alt + 3", ignoring case) or by style name (exactly).
//
// Implemented by: the asset browser's window list, installed at start-up.
// Without it no style is found and the text keeps its own font.

#include "core/types/FontRecords.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

class EFFPAR;

namespace orvia::text {

class IFontCatalogue
{
public:
    virtual ~IFontCatalogue() = default;
    // The style's font and effects (its bitmap font attached); false when
    // no style has that name.
    virtual bool FindCatalogueFont(const QString& name, bool byHotKey, LogFontA* font, EFFPAR* effects) = 0;
};

inline IFontCatalogue* FontCatalogue()
{
    return Service<IFontCatalogue>();
}

} // namespace orvia::text
