#pragma once

// DialogRunner: how a dialog of the effect editors runs modally: exec() by
// default; the editor's owner may give another (a test drives the dialog's
// controls and closes it). A dialog hands its runner to the dialogs it
// opens, so one runner serves a whole chain of them.

#include <QDialog>

#include <functional>

namespace orvia::ui {

using DialogRunner = std::function<int(QDialog&)>;

// `dialog` run by `runner`, or by exec() without one; the dialog's result.
inline int RunDialog(const DialogRunner& runner, QDialog& dialog)
{
    return runner ? runner(dialog) : dialog.exec();
}

} // namespace orvia::ui
