#include "macros/library/MacroCatalogueCalls.h"

#include "macros/library/MacroCatalogueOwner.h"
#include "macros/library/MacroLibrary.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/services/ServiceSlot.h"

#include <QCoreApplication>
#include <QTimer>

namespace orvia::macros {

namespace {

// kMacroNoEngine, kMacroDisabled, kMacroNoShotBox or 0, with the catalogue.
int32_t CatalogueStatus(CMacroLibrary** library)
{
    const CMacroHost* host = Service<CMacroHost>();
    if (!host || !host->ScriptSite())
        return kMacroNoEngine;
    if (!host->AreMacrosEnabled())
        return kMacroDisabled;
    *library = Service<CMacroLibrary>();
    return *library ? kMacroOk : kMacroNoShotBox;
}

// Runs `call` from the event loop, when the catalogue is still there then.
void PostToCatalogue(std::function<void(CMacroLibrary&)> call)
{
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [call = std::move(call)] {
        CMacroLibrary* library = nullptr;
        if (CatalogueStatus(&library) == kMacroOk)
            call(*library);
    });
}

} // namespace

int32_t RegisterMacroDocument(CScriptEditorDoc* document)
{
    CMacroLibrary* library = nullptr;
    if (const int32_t status = CatalogueStatus(&library); status != kMacroOk)
        return status;
    return library->AddDocument(document);
}

int32_t UnregisterMacroDocument(CScriptEditorDoc* document)
{
    CMacroLibrary* library = nullptr;
    if (const int32_t status = CatalogueStatus(&library); status != kMacroOk)
        return status;
    return library->RemoveDocument(document);
}

bool IsMacroDocumentListed(const CScriptEditorDoc* document)
{
    CMacroLibrary* library = nullptr;
    return CatalogueStatus(&library) == kMacroOk && library->ContainsDocument(document);
}

int32_t WriteBackMacroEdits(CScriptEditorDoc* document, bool post)
{
    CMacroLibrary* library = nullptr;
    if (const int32_t status = CatalogueStatus(&library); status != kMacroOk)
        return status;
    if (!post) {
        if (IMacroCatalogueOwner* owner = library->Owner())
            owner->WriteBackEdits(document);
        return kMacroOk;
    }
    PostToCatalogue([document](CMacroLibrary& later) {
        // Only for a document still listed: a closed one is gone.
        if (IMacroCatalogueOwner* owner = later.Owner(); owner && later.ContainsDocument(document))
            owner->WriteBackEdits(document);
    });
    return kMacroOk;
}

int32_t RefreshMacroCatalogue(bool post)
{
    CMacroLibrary* library = nullptr;
    if (const int32_t status = CatalogueStatus(&library); status != kMacroOk)
        return status;
    if (!post)
        return library->RefreshIfChanged();
    PostToCatalogue([](CMacroLibrary& later) { later.RefreshIfChanged(); });
    return kMacroOk;
}

} // namespace orvia::macros
