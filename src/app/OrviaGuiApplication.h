#pragma once

// OrviaGuiApplication: the Qt application object of the orvia program.
//
// Every event of the user-interface thread's loop (our message layer's
// messages among them) passes through its notify, which is where a
// structured exception (CSeException) that a handler lets out is caught: the
// crash handler reports it and the loop ends with exit code 666. Exceptions
// are never let out through Qt's own frames.
//
// Idle processing: when the loop is about to wait, the idle task runs once,
// and runs again only after an event other than a timer tick was handled, so
// timers never keep idle processing busy.

#include <QApplication>

#include <functional>

class CSeException;

namespace orvia {

class OrviaGuiApplication : public QApplication
{
public:
    static constexpr int kStructuredFaultExit = 666;

    OrviaGuiApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The task of each idle pass (null: none).
    void SetIdleTask(std::function<void()> task) { m_idleTask = std::move(task); }

    // Reports a structured exception that reached the loop (a crash report
    // under the "any structured exception" trigger, and a log line).
    static void ReportStructuredFault(const CSeException& fault);

private:
    void OnAboutToBlock();

    std::function<void()> m_idleTask;
    bool m_idlePending = true; // an event other than a timer tick came since the last idle pass
};

} // namespace orvia
