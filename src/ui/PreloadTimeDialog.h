#pragma once

// CPreloadTimeDialog: the canvas view's preload time dialog
// (orvia::views::IPreloadTimeDialog): a CDlgKORPreload made for each use
// over the editor's window and run modally. The application installs it
// with the main window. User-interface thread only.

#include "views/ports/PreloadTimeDialog.h"

#include <QPointer>

#include <functional>

class CDlgKORPreload;
class QWidget;

namespace orvia {

class CPreloadTimeDialog : public views::IPreloadTimeDialog
{
public:
    explicit CPreloadTimeDialog(QWidget* parent) : m_parent(parent) {}

    bool EditPreload(float frameRate, int32_t minimum, int32_t* preload) override;

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true confirms it as it then stands.
    void SetAnswer(std::function<bool(CDlgKORPreload&)> answer) { m_answer = std::move(answer); }

private:
    QPointer<QWidget> m_parent;
    std::function<bool(CDlgKORPreload&)> m_answer;
};

} // namespace orvia
