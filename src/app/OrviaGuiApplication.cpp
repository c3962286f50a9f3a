#include "app/OrviaGuiApplication.h"

#include "core/crash/SeException.h"
#include "platform/log/Logger.h"

namespace orvia {

OrviaGuiApplication::OrviaGuiApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

bool OrviaGuiApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (const CSeException& fault) {
        ReportStructuredFault(fault);
        exit(kStructuredFaultExit);
        return true;
    }
}

void OrviaGuiApplication::ReportStructuredFault(const CSeException& fault)
{
    fault.MiniDump();
    CLogger::Instance().Log(15, "Main", "Structured exception 0x%08X reached the message loop: exit code %d",
                            fault.GetCode(), kStructuredFaultExit);
}

} // namespace orvia
