#pragma once

// OrviaGuiApplication: the Qt application object of the orvia program. Every
// event of the user-interface thread's loop (our message layer's messages
// among them) passes through its notify, which is where a structured
// exception (CSeException) that a handler lets out is caught: the crash
// handler reports it and the loop ends with exit code 666. Exceptions are
// never let out through Qt's own frames.

#include <QGuiApplication>

class CSeException;

namespace orvia {

class OrviaGuiApplication : public QGuiApplication
{
public:
    static constexpr int kStructuredFaultExit = 666;

    OrviaGuiApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports a structured exception that reached the loop (a crash report
    // under the "any structured exception" trigger, and a log line).
    static void ReportStructuredFault(const CSeException& fault);
};

} // namespace orvia
