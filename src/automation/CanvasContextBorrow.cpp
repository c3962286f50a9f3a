#include "automation/CanvasContextBorrow.h"

#include "automation/ports/ElementCanvas.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::automation {

CCanvasContextBorrow::CCanvasContextBorrow() : CCanvasContextBorrow(Service<IElementCanvas>()) {}

CCanvasContextBorrow::CCanvasContextBorrow(IElementCanvas* canvas)
    : m_canvas(canvas), m_hasView(canvas && canvas->HasActiveView()), m_current(m_hasView && canvas->MakeCurrent())
{
}

CCanvasContextBorrow::~CCanvasContextBorrow()
{
    if (m_current)
        m_canvas->ReleaseContext();
}

} // namespace orvia::automation
