#pragma once

// CFrameBufferGpu: a monitor of the workstation as an output channel. It
// plays as the virtual output does (its frames drawn off screen, read back,
// handed to its window) and shows them in a frameless window that covers the
// monitor, swapped on the vertical sync while a play runs. The monitor's
// display modes stand for video standards: the standard word of a GPU output
// is the mode index << 16 | 0x906 (standard 6, user resolution, with 9 in
// bits 8 to 11), and only standard 6 is supported.
//
// The GPU outputs are the displays of the display collection that "GPU
// Output Screens" names (not the primary one); an output's board number is
// its display's place among them. The output keeps its display's device name
// and looks the display up for each use, so a refresh of the collection
// never leaves it with a stale one.
//
// Advanced settings open the vendor's display panel for the display's maker
// ("NVIDIA", "ATI" or "AMD", any case): the program of the setting "NVIDIA
// Display Panel" (default "nvidia-settings") or "AMD Display Panel" (none by
// default), run as an argument list with no shell, waited for while the
// user-interface thread keeps pumping; else our display modes dialog.
//
// Each frame is timed on channel "Timing" (level 1): "GPU Frame %d. Capture:
// %g Event: %g Swap: %g\n", the render and read-back on the playout thread,
// the wait until the display thread takes the frame, and its hand-over to
// the window, in seconds.

#include "output/virtual/FrameBufferVirtual.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <string>

namespace orvia {

namespace Output {
class Display;
}

class CFrameBufferGpu : public CFrameBufferVirtual
{
public:
    static constexpr int32_t kGpuKind = 128;
    static constexpr int32_t kGpuMinimumPreroll = 1;
    static constexpr int32_t kGpuBoardTypeCode = 1936;
    static constexpr int32_t kUserResolution = 6;
    // Standard 6 with 9 in bits 8 to 11, the mode index above bit 16.
    static constexpr uint32_t kGpuStandardBits = 0x906;
    static constexpr int kModeShift = 16;
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kNvidiaPanelValue = "NVIDIA Display Panel";
    static constexpr const char* kAmdPanelValue = "AMD Display Panel";

    explicit CFrameBufferGpu(IFrameBufferManager* manager);
    ~CFrameBufferGpu() override;

    // ---- the GPU outputs of the display collection ----
    static int32_t GetGpuOutputCount();
    static bool GetGpuBoardTypeCode(int32_t board, int32_t* code);
    static Output::Display* GetGpuDisplay(int32_t board);
    static QString GetGpuOutputName(int32_t board);
    static constexpr uint32_t MakeGpuStandard(int32_t modeIndex)
    {
        return (static_cast<uint32_t>(modeIndex) << kModeShift) | kGpuStandardBits;
    }

    // ---- output back-end slots ----
    // Mode 1 only: binds the display of `board`, takes its current mode as
    // the canvas and the standard, and makes the window over its monitor.
    bool Open(int32_t mode, int32_t board, int32_t argument) override;
    int32_t GetOutputKind() const override { return kGpuKind; }
    QString GetBoardType() const override;
    bool GetSerialNumber(QString* text) const override;
    bool IsInterlaced() const override { return false; }
    bool HasCapabilityC() const override { return true; }
    bool SetStandard(uint32_t word) override;
    bool GetStandard(uint32_t* word) const override;
    bool IsStandardSupported(int32_t number) const override { return number == kUserResolution; }
    // Standard 6 at the display's current mode.
    bool SetVideoRes(int32_t number) override;
    // The bound display's mode `id` (-1: the current one).
    CustomCS* GetUserResolution(int32_t id) const override;
    bool LoadUserResolutions() override { return false; }
    bool AddUserResolution(CustomCS* standard) override;
    // A display shows the first frame it gets: one frame of pre-roll is enough.
    int32_t GetMinPreloadFrames() const override { return kGpuMinimumPreroll; }
    // Vertical sync on for the play, and off after it.
    bool StartOutput(int32_t limit) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;
    bool DeliverFrame(const OutputFrame& frame) override;
    // The window over the display's monitor (the saved placement without
    // one), titled as the buffer; false when the buffer has a live window.
    int32_t CreateOutputWindow(const QRect* rect, uint32_t flags) override;
    bool AdvancedSettings(void* parent) override;

    Output::Display* GetDisplay() const;

protected:
    // Each frame timed: from its begin to the end of the virtual output's
    // frame, taken by the display's delivery.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) override;

private:
    struct FrameTiming
    {
        int32_t frame = 0;
        double capture = 0.0;
        std::chrono::steady_clock::time_point rendered;
    };

    // False without display, or unless the word is a GPU standard; else the
    // display is switched to the word's mode.
    static bool ApplyGpuStandard(Output::Display* display, uint32_t word);
    static bool ReadGpuStandard(Output::Display* display, uint32_t* word);
    // The vendor panel's command of `vendor`'s setting, else empty.
    static QString PanelCommand(const std::string& vendor);
    // Starts the command and waits, pumping, until it ends; false when it
    // cannot start.
    static bool RunPanel(const QString& command);
    void SetSwapInterval(int32_t interval);

    std::string m_deviceName; // the bound display's; empty before Open
    mutable std::mutex m_timingLock; // guards m_timings
    std::deque<FrameTiming> m_timings;
    std::chrono::steady_clock::time_point m_frameBegun; // play thread only
};

} // namespace orvia
