#include "macros/shotbox/MacroShotBoxState.h"

#include "macros/shotbox/MacroShotBox.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::macros {

bool SaveShotBoxState(bool closing)
{
    if (CMacroHost* host = Service<CMacroHost>())
        host->SetClosing(closing);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QString::fromLatin1(kShotBoxStateKey);
    if (!store.CreateKey(key))
        return false;
    if (CMacroShotBox* shotBox = Service<CMacroShotBox>())
        return shotBox->SaveLayout(key) == 0;
    return store.SetDword(key, QStringLiteral("Visible"), CMacroShotBox::kHidden);
}

bool RestoreShotBoxState()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QString::fromLatin1(kShotBoxStateKey);
    if (!store.CreateKey(key))
        return false;
    if (CMacroShotBox* shotBox = Service<CMacroShotBox>()) {
        if (shotBox->RestoreLayout(key) != 0)
            shotBox->ActivateShotBoxFrame(false);
    }
    return true;
}

bool QueryCloseMacros()
{
    CMacroShotBox* shotBox = Service<CMacroShotBox>();
    return !shotBox || shotBox->PromptToSaveAll();
}

int32_t SaveAllMacrosTo(const QString& path)
{
    CMacroShotBox* shotBox = Service<CMacroShotBox>();
    return shotBox ? shotBox->SaveAllTo(path) : kMacroNotFound;
}

} // namespace orvia::macros
