#include "text/fonts/FontPreferences.h"

#include "platform/registry/RegistryStore.h"

namespace orvia {

bool IsRegistryFontsDisabled()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"),
                                                    QStringLiteral("DISABLE REGISTRY FONTS"), 0) != 0;
}

} // namespace orvia
