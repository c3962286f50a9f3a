#include "ui/FontDlgBarMaker.h"

#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"

namespace orvia::ui {

QToolBar* CFontDlgBarMaker::CreateFontBar(QWidget* owner)
{
    // The bar works on the palette set of the main frame its window shows.
    auto* window = dynamic_cast<CMainFrameWnd*>(owner);
    return new CFontDlgBar(owner, window ? &window->Frame() : nullptr);
}

} // namespace orvia::ui
