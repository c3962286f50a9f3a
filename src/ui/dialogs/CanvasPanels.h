#pragma once

// CCanvasPanels: the canvas view's squeeze, auto-hide and auto-follow tool windows
// (views::IEditorToolWindows), made on first use and kept; showing one again
// brings it back with the node of the moment. User-interface thread only.

#include "ui/dialogs/AutoHideDlg.h"
#include "ui/dialogs/SqueezeDialog.h"
#include "ui/properties/AutoFollowDlg.h"
#include "views/ports/EditorToolWindows.h"

#include <QPointer>

namespace orvia::ui {

class CCanvasPanels : public views::IEditorToolWindows
{
public:
    CCanvasPanels();
    ~CCanvasPanels() override;

    void ShowSqueezePanel(QWidget* view) override;
    void ShowAutoHidePanel(QWidget* view, CNode* node) override;
    void ShowAutoFollowPanel(QWidget* view, CTimelineDoc* document, CNode* node, double framesPerSecond) override;

    CSqueezeDialog* SqueezePanel() const { return m_squeeze; }
    AutoHideDlg* AutoHidePanel() const { return m_autoHide; }
    CAutoFollowDlg* AutoFollowPanel() const { return m_autoFollow; }

private:
    QPointer<CSqueezeDialog> m_squeeze;
    QPointer<AutoHideDlg> m_autoHide;
    QPointer<CAutoFollowDlg> m_autoFollow;
};

} // namespace orvia::ui
