#pragma once

// CPrinterSetup: the application's printer set-up, the printer and page the
// print commands start from. At start-up its default orientation becomes
// landscape when printer defaults exist (a default printer is named); without
// one there is no set-up to change and it stays empty.
//
// A printer needs the graphical application (QGuiApplication): a headless
// program names no default printer. User-interface thread only.

#include <QString>

#include <memory>

class QPrinter;

namespace orvia {

class CPrinterSetup
{
public:
    CPrinterSetup();
    ~CPrinterSetup();
    CPrinterSetup(const CPrinterSetup&) = delete;
    CPrinterSetup& operator=(const CPrinterSetup&) = delete;

    // The system's default printer; empty without one or without a
    // graphical application.
    static QString DefaultPrinterName();
    // With a printer named, the set-up is made for it and its orientation
    // becomes landscape; false (and nothing changes) when the name is empty.
    bool SetLandscapeDefault(const QString& defaultPrinter);
    // The set-up; null until printer defaults existed.
    QPrinter* GetPrinter() const { return m_printer.get(); }

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace orvia
