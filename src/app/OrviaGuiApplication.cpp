#include "app/OrviaGuiApplication.h"

#include "core/crash/SeException.h"
#include "platform/log/Logger.h"

#include <QAbstractEventDispatcher>
#include <QEvent>

namespace orvia {

OrviaGuiApplication::OrviaGuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    if (QAbstractEventDispatcher* dispatcher = eventDispatcher()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { OnAboutToBlock(); }, Qt::DirectConnection);
    }
}

bool OrviaGuiApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Timer)
        m_idlePending = true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const CSeException& fault) {
        ReportStructuredFault(fault);
        exit(kStructuredFaultExit);
        return true;
    }
}

void OrviaGuiApplication::OnAboutToBlock()
{
    if (!m_idlePending)
        return;
    m_idlePending = false;
    if (m_idleTask)
        m_idleTask();
}

void OrviaGuiApplication::ReportStructuredFault(const CSeException& fault)
{
    fault.MiniDump();
    CLogger::Instance().Log(15, "Main", "Structured exception 0x%08X reached the message loop: exit code %d",
                            fault.GetCode(), kStructuredFaultExit);
}

} // namespace orvia
