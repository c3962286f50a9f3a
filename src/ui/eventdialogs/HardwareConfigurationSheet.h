#pragma once

// CHardwareConfigurationSheet: the modal "Hardware Configuration" sheet that
// the main frame's ConfigureHardware runs (orvia::IHardwareConfiguration).
// Each run shows a fresh "Setup GPI" page (CZarnLEGPIPage) over the GPI
// manager as it is then; OK puts the page's edits into the pins, lets the
// banks follow and stores the bank settings. A run asked for while one is
// under way (an automation client's, say) is refused. The application installs one
// for the main window's life. User-interface thread only.
//
// Beside it, the "Outputs" page lists each output of the document's frame
// buffers (from the source the application gives) with an "Advanced..."
// button that runs that output's own advanced settings.

#include "mainframe/ports/HardwareConfiguration.h"

#include <QDialog>

#include <functional>
#include <utility>

class CZarnLEGPIPage;
class QTabWidget;
class QWidget;

namespace orvia {
class CFrameBufferMgr;
} // namespace orvia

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
    // Where the outputs come from (the document's frame buffers), or null.
    using OutputsSource = std::function<orvia::CFrameBufferMgr*()>;
    void SetOutputsSource(OutputsSource source) { m_outputs = std::move(source); }

private:
    // The "Outputs" page of this run: one row per output with its button.
    QWidget* MakeOutputsPage();

    OutputsSource m_outputs;
    QWidget* m_outputsPage = nullptr;
    QTabWidget* m_pages = nullptr;
    CZarnLEGPIPage* m_gpiPage = nullptr;
};
