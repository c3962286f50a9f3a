#pragma once

// CUnattendedDialogs: the dialogs of a program hidden for its automation
// client. Its windows exist but nobody sees them (without a display they
// are drawn nowhere), so a modal dialog that a call opens would keep the
// call, and the user-interface thread, waiting for an answer that never
// comes. Each modal dialog is answered as its Cancel does once its wait has
// begun, and logged (level 3, channel "Main": "Dialog \"<title>\" cancelled:
// the program runs hidden for automation"); message boxes never get here,
// the prompt service answers them unattended. Such a dialog's close does
// not end the program, as the close of the last window shown otherwise
// would. Installed on the application of a program hidden for its client;
// it acts only while `unseen` answers true (the editing system's advanced
// mode shows the main window to its operator, whose dialogs stay).
//
// User-interface thread only.

#include <QObject>

#include <functional>
#include <utility>

namespace orvia {

class CUnattendedDialogs : public QObject
{
public:
    explicit CUnattendedDialogs(std::function<bool()> unseen) : m_unseen(std::move(unseen)) {}
    int CancelledCount() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_unseen;
    int m_cancelled = 0;
};

} // namespace orvia
