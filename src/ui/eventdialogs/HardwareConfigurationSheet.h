#pragma once

// CHardwareConfigurationSheet: the modal "Hardware Configuration" sheet that
// the main frame's ConfigureHardware runs (orvia::IHardwareConfiguration),
// from Config | Hardware and from automation's ConfigureHw. Each run works
// on copies of the frame-buffer manager's role table and of the eight
// outputs' stored settings records, and shows, in tab order:
//   - "Configure Outputs" (CZarnLEBoardsPage): which board is which output
//     and preview; Apply (and OK) hands the roles and records to the
//     manager, the control panel and the store;
//   - "Setup Output Configuration" (CZarnLESettingPage): standard, genlock
//     and signal settings of each output, sent to its board at once, and
//     its "Advanced >>";
//   - "Setup GPI" (CZarnLEGPIPage) over the GPI manager as it is then; OK
//     puts the page's edits into the pins, lets the banks follow and stores
//     the bank settings.
// The device and time-code pages take their places after the settings page
// and after the GPI page. A run asked for while one is under way (an
// automation client's, say) is refused. The application installs one for
// the main window's life. User-interface thread only.

#include "mainframe/ports/HardwareConfiguration.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/manager/HardwareSettingsRecord.h"
#include "ui/ports/HardwareSheetClock.h"

#include <QDialog>
#include <QPixmap>

#include <array>
#include <functional>
#include <utility>

class CZarnLEBoardsPage;
class CZarnLEGPIPage;
class CZarnLESettingPage;
class CZarnDevicePage;
class CZarnTimeCodePage;
class QTabWidget;
class QWidget;

namespace orvia {
class CFrameBufferMgr;
} // namespace orvia

class CHardwareConfigurationSheet : public QDialog,
                                    public orvia::IHardwareConfiguration,
                                    public orvia::ui::IHardwareConfigurationSheet
{
public:
    static constexpr int32_t kRan = 0; // S_OK
    // A run asked for while the sheet is open (HRESULT of ERROR_BUSY).
    static constexpr int32_t kAlreadyOpen = static_cast<int32_t>(0x800700AAu);
    // Run's option: the page to start on (the outputs page).
    static constexpr int32_t kStartOnOutputs = 0;
    // Run's option: start on the Zarn boards' deck-port page.
    static constexpr int32_t kStartOnDevices = 2;
    static constexpr int32_t kBadges = 8;

    explicit CHardwareConfigurationSheet(QWidget* parent = nullptr);

    int32_t Run(int32_t options) override;
    void accept() override;
    // Apply: the outputs page's ApplyConfiguration.
    void Apply();

    // ---- orvia::ui::IHardwareConfigurationSheet ----
    bool IsOpen() override { return m_gpiPage != nullptr; }
    // The time of day while the sheet is open; kept for the time-code page.
    void ShowTimeCode(const QString& text) override;
    const QString& LastTimeCode() const { return m_timeCode; }

    // The badge of frame-buffer number n (1 to 8): "FB 1" to "FB 4", 39 x 16;
    // null for other numbers.
    QPixmap GetBitmap(int32_t number) const;

    // The pages of the run under way; null between runs.
    CZarnLEGPIPage* GpiPage() const { return m_gpiPage; }
    CZarnLEBoardsPage* OutputsPage() const { return m_outputsPage; }
    CZarnLESettingPage* SettingsPage() const { return m_settingsPage; }
    // The Zarn boards' pages of the run under way (null without the boards' device).
    CZarnDevicePage* DevicePage() const { return m_devicePage; }
    CZarnTimeCodePage* TimeCodePage() const { return m_timeCodePage; }
    // The page stack; its tab bar is a CTabCtrlEx.
    QTabWidget* Pages() const { return m_pages; }
    // The working copies of the run under way.
    const orvia::BoardRoleTable& Roles() const { return m_roles; }
    const orvia::HardwareSettingsBlock& Records() const { return m_records; }

    // Where the outputs come from (the document's frame buffers), or null.
    using OutputsSource = std::function<orvia::CFrameBufferMgr*()>;
    void SetOutputsSource(OutputsSource source) { m_outputs = std::move(source); }

private:
    void LoadWorkingCopies(orvia::CFrameBufferMgr* manager);
    void OnPageChanged(int index);
    void AddZarnPages();
    void CloseZarnPages(bool accepted);

    OutputsSource m_outputs;
    orvia::BoardRoleTable m_roles{};
    orvia::HardwareSettingsBlock m_records{};
    std::array<QPixmap, kBadges> m_badges{};
    QString m_timeCode;
    QTabWidget* m_pages = nullptr;
    QWidget* m_shownPage = nullptr;
    CZarnLEBoardsPage* m_outputsPage = nullptr;
    CZarnLESettingPage* m_settingsPage = nullptr;
    CZarnLEGPIPage* m_gpiPage = nullptr;
    CZarnDevicePage* m_devicePage = nullptr;
    CZarnTimeCodePage* m_timeCodePage = nullptr;
};
