#pragma once

// CSplineEditor: the application's spline editor (orvia::ISplineEditor):
// runs the "Spline Editor" dialog (CTypeOnCurveDlg) for a spline window,
// modally over the main window. Off the user-interface thread it opens
// nothing. Installed by the application at start-up.

#include "effects/ports/SplinePathEditor.h"
#include "ui/effectdialogs/DialogRunner.h"

class QWidget;

namespace orvia::ui {

class CSplineEditor : public ISplineEditor
{
public:
    explicit CSplineEditor(DialogRunner runner = {}, QWidget* parent = nullptr);

    bool Edit(CFxData& path, SplineEditSettings& settings) override;

private:
    DialogRunner m_runner;
    QWidget* m_parent; // not owned
};

} // namespace orvia::ui
