#pragma once

// CPreloadTimeDialog: the canvas view's preload time dialog
// (orvia::views::IPreloadTimeDialog): a CDlgKORPreload made for each use
// over the editor's window and run modally. The application installs it
// with the main window. User-interface thread only.

#include "views/ports/PreloadTimeEntry.h"

#include <QPointer>

class QWidget;

namespace orvia {

class CPreloadTimeDialog : public views::IPreloadTimeDialog
{
public:
    explicit CPreloadTimeDialog(QWidget* parent) : m_parent(parent) {}

    bool EditPreload(float frameRate, int32_t minimum, int32_t* preload) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace orvia
