#pragma once

// CAddEventDialogService: the scene's add-transition dialog as the scene
// asks for it (orvia::IAddEventDialog): runs CDlgAddEvent modally over the
// main window and hands the chosen name back. User-interface thread only.

#include "scene/ports/AddEventDialog.h"

class QWidget;

class CAddEventDialogService final : public orvia::IAddEventDialog
{
public:
    explicit CAddEventDialogService(QWidget* parent) : m_parent(parent) {}

    bool Run(orvia::AddEventRecord& record) override;

private:
    QWidget* m_parent;
};
