// CActiveCanvasProxy: the canvas document's current text style as font objects.

#include "automation/appproxies/ActiveCanvasProxy.h"

#include "automation/AutomationMember.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "core/types/FontRecords.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/EFFPAR.h"

namespace orvia::automation {

CDispatchObject* CActiveCanvasProxy::GetFont()
{
    return RunMember(this, "CActiveCanvasProxy::GetFont", EntryLine("CActiveCanvasProxy::GetFont", this),
                     [&]() -> CDispatchObject* {
                         IActiveCanvasView* view = View();
                         LogFontA font{};
                         EFFPAR effects;
                         if (!view || !view->CurrentTextStyle(&font, &effects))
                             return nullptr;
                         return new CFontProxy(CFontRecords::Copy(font, effects));
                     });
}

void CActiveCanvasProxy::SetFont(CDispatchObject* font)
{
    RunMember(this, "CActiveCanvasProxy::SetFont", EntryLine("CActiveCanvasProxy::SetFont", this), [&] {
        // Only a font object's records are taken; the active canvas view
        // applies them, whichever view this proxy follows.
        const std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(font);
        IElementCanvas* canvas = Service<IElementCanvas>();
        if (!records || !canvas || !canvas->HasActiveView())
            return;
        records->Reach([&](LogFontA& style, EFFPAR& effects, auto*) {
            effects.updateFlag = 1;
            canvas->ApplyCurrentFont(style, effects);
            effects.updateFlag = 0;
        });
    });
}

} // namespace orvia::automation
