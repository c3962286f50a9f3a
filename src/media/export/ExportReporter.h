#pragma once

// CExportReporter: how an export tells of what went wrong. Every message is
// logged at level 7 on channel "Main"; an interactive export also shows it
// in a message box with the exclamation icon and answers the box's button,
// an unattended one (automation, a batch) answers IDOK without a box.

#include <QString>

#include <cstdint>
#include <functional>

namespace orvia {

class CExportReporter
{
public:
    // Shows a message and answers the button pressed.
    using MessageBox = std::function<int32_t(const QString&)>;

    // Without `box` an interactive reporter asks the prompt service.
    explicit CExportReporter(bool interactive, MessageBox box = {});

    bool IsInteractive() const { return m_interactive; }
    // A message in the program's 8-bit text.
    int32_t ReportExportMessage(const char* message) const;
    int32_t ReportExportMessageW(const QString& message) const;

private:
    bool m_interactive;
    MessageBox m_box;
};

} // namespace orvia
