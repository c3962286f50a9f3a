#include "ui/FontDlgBarMaker.h"

#include "ui/FontDlgBar.h"

namespace orvia::ui {

QToolBar* CFontDlgBarMaker::CreateFontBar(QWidget* owner)
{
    return new CFontDlgBar(owner);
}

} // namespace orvia::ui
