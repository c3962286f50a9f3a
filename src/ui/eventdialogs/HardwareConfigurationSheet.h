#pragma once

// CHardwareConfigurationSheet: the modal "Hardware Configuration" sheet that
// the main frame's ConfigureHardware runs (orvia::IHardwareConfiguration).
// Each run shows a fresh "Setup GPI" page (CZarnLEGPIPage) over the GPI
// manager as it is then; OK puts the page's edits into the pins, lets the
// banks follow and stores the bank settings. A run asked for while one is
// under way (an automation client's, say) is refused. The application installs one
// for the main window's life. User-interface thread only.

#include "mainframe/ports/HardwareConfiguration.h"

#include <QDialog>

class CZarnLEGPIPage;
class QTabWidget;

class CHardwareConfigurationSheet : public QDialog, public orvia::IHardwareConfiguration
{
public:
    static constexpr int32_t kRan = 0; // S_OK
    // A run asked for while the sheet is open (HRESULT of ERROR_BUSY).
    static constexpr int32_t kAlreadyOpen = static_cast<int32_t>(0x800700AAu);

    explicit CHardwareConfigurationSheet(QWidget* parent = nullptr);

    int32_t Run(int32_t options) override;
    void accept() override;

    // The page of the run under way; null between runs.
    CZarnLEGPIPage* GpiPage() const { return m_gpiPage; }

private:
    QTabWidget* m_pages = nullptr;
    CZarnLEGPIPage* m_gpiPage = nullptr;
};
