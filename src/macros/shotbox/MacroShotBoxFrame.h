#pragma once

// CMacroShotBoxFrame: the "Macros" child window of the main window around
// the shot box. Closing it hides it; the shot box lives on.

#include <QMdiSubWindow>

namespace orvia::macros {

class CMacroShotBoxFrame : public QMdiSubWindow
{
public:
    static constexpr const char* kTitle = "Macros";

    CMacroShotBoxFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace orvia::macros
