#include "app/ActiveCanvasViewSizeAdapter.h"

#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

namespace orvia {

bool CActiveCanvasViewSizeAdapter::GetClientSize(int32_t* width, int32_t* height) const
{
    const auto* view = dynamic_cast<const QWidget*>(GetActiveMfcglView());
    if (!view || !width || !height || view->width() < 1 || view->height() < 1)
        return false;
    *width = view->width();
    *height = view->height();
    return true;
}

} // namespace orvia
