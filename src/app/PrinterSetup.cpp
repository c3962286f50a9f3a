#include "app/PrinterSetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace orvia {

CPrinterSetup::CPrinterSetup() = default;
CPrinterSetup::~CPrinterSetup() = default;

QString CPrinterSetup::DefaultPrinterName()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QPrinterInfo::defaultPrinterName();
}

bool CPrinterSetup::SetLandscapeDefault(const QString& defaultPrinter)
{
    if (defaultPrinter.isEmpty())
        return false;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    m_printer->setPrinterName(defaultPrinter);
    m_printer->setPageOrientation(QPageLayout::Landscape);
    return true;
}

} // namespace orvia
