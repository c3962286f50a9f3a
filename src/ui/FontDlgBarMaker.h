#pragma once

// CFontDlgBarMaker: the font bar's subsystem as the main window's creation
// asks it for its bar (orvia::ui::IFontBar): a new CFontDlgBar. The
// application installs one before it makes the main window.

#include "ui/ports/FontBar.h"

namespace orvia::ui {

class CFontDlgBarMaker : public IFontBar
{
public:
    QToolBar* CreateFontBar(QWidget* owner) override;
};

} // namespace orvia::ui
