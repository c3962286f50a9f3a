#pragma once

// CBlixPanel: the board tools panel of the older SD boards. A hidden dialog
// the application makes once at hardware set-up and keeps until shutdown;
// it is never shown. It is the common home of what the board tools share:
// the current squeezeback slot, the ten squeezeback graphics, the quick
// tool (made on first demand), the mix-effect settings with their registry
// copy and the legacy board setup; and it answers the main frame as its
// control panel (squeezeback effects 11 to 30 go to the quick tool) and the
// main window as the owner of the "Squeeze Quick Keys" window.
//
// User-interface thread only.

#include "mainframe/ports/ControlPanel.h"
#include "output/sdboard/squeeze/SqueezeRecords.h"
#include "ui/ports/ControlPanelDialogs.h"
#include "ui/sdboard/BlixEffectSettings.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace orvia {
class CFrameBufferMgr;
class ISqueezeBoardAccess;
}

namespace orvia::ui {

class CDialogLESQZKwikTool;

class CBlixPanel : public QDialog, public IControlPanel, public IControlPanelDialogs
{
public:
    // What the panel works with; each left empty takes the program's own:
    // the real clock, the boards of the current document's SD-board frame
    // buffers, the configured message folder.
    struct Environment
    {
        std::function<void(int32_t milliseconds)> sleep;
        // Whether the board is busy; nullopt when it has no SD-board frame buffer.
        std::function<std::optional<bool>(int32_t board)> boardBusy;
        std::function<std::unique_ptr<ISqueezeBoardAccess>()> boards;
        std::function<std::string()> messageFolder;
        // Where the keyboard goes after a quick-tool play (default: the main
        // window's canvas view).
        std::function<QWidget*()> canvasView;
    };

    static constexpr int32_t kBoardSetupWords = 20;
    // A board's poll timer: its number as a 16-bit value with this or-ed in.
    static constexpr int32_t kBoardPollTimerBase = 0x800000;
    static constexpr int32_t kQuickToolLines = kSqueezeLines525;

    explicit CBlixPanel(QWidget* parent = nullptr, Environment environment = {});
    ~CBlixPanel() override;

    // ---- IControlPanel ----
    bool GetReadingMark() const override { return m_readNext; }
    void SetReadingMark(bool on) override { m_readNext = on; }
    bool RunSqueezebackEffect(int32_t number) override;
    void CanvasPlayStarted() override {}
    void SetModeFlag(bool on) override { m_modeFlag = on; }

    // ---- IControlPanelDialogs ----
    // The video capture tool window, once the outputs made it.
    QWidget* VideoCaptureDialog() override;
    QWidget* SqueezeQuickKeysDialog() override;

    // ---- services to the board tools ----
    // The board number of the current document's current output when it is
    // an SD board, else -1.
    static int32_t GetCurrentBoardNum();
    static CFrameBufferMgr* GetFrameBufferMgr();
    // The keyboard goes back to the main window's canvas view (after a
    // quick-tool play); false without one.
    bool FocusCanvasView();
    // Waits for the board (-1: the current one) to become idle, reading its
    // information block every `poll` ms: true when `timeout` ms passed first
    // (and *timedOut set), false when it became idle or there is no SD
    // board to wait for.
    bool WaitBoardIdle(int32_t board, int32_t poll, int32_t timeout, bool* timedOut);
    static int32_t BoardPollTimerId(int32_t board);
    void ShowQuickTool(bool show);
    void RefreshQuickTool();
    bool RefreshQuickToolFrom(const QString& path);
    CDialogLESQZKwikTool* QuickTool() const;
    // The boards of the four squeezeback tabs, as they are now.
    std::unique_ptr<ISqueezeBoardAccess> MakeBoardAccess() const;
    // The quick tool's "Designer" and the canvas view's "Squeezeback Panel":
    // the squeezeback dialog, modally, as the application sets it.
    void SetSqueezebackPanelRunner(std::function<void()> runner) { m_runSqueezebackPanel = std::move(runner); }
    void RunSqueezebackPanel();

    // ---- the squeezeback working files, in the message folder ----
    bool LoadSqueezeSettings(int32_t board, int32_t slot, SqueezeSettings& record);
    bool LoadSqueezeGraphic(int32_t slot, SqueezeGraphic& record);
    bool SaveSqueezeSettings(int32_t board, int32_t slot, SqueezeSettings& record);
    bool SaveSqueezeGraphic(int32_t slot, SqueezeGraphic& record);
    std::string SettingsPath() const;
    std::string GraphicsPath() const;
    SqueezeGraphic& Graphic(int32_t slot) { return m_graphics[static_cast<size_t>(slot)]; }
    // The ten graphics as the message file reads and writes them.
    std::array<SqueezeGraphic*, kSqueezeSlots> Graphics();

    // ---- squeeze message files ----
    // Loads the set (it becomes the working set, both working files
    // rewritten) and shows the quick tool; 0 read, 1 not.
    int32_t LoadSqueezeMessage(const QString& path);
    // Saves the working set as a squeeze message file.
    bool SaveSqueezeMessage(const QString& path);
    // Reads the 40 records and the graphics from the working files; a
    // settings record that fails and every later one is zeroed (one message
    // box for a missing file); a missing graphics file leaves the graphics
    // empty and the settings read.
    void LoadAllSettings(std::span<SqueezeSettings, kSqueezeCells> records);

    int32_t CurrentSqueezeSlot() const { return m_currentSlot; }
    void SetCurrentSqueezeSlot(int32_t slot) { m_currentSlot = slot; }
    bool SetBoardSetup(const std::array<uint32_t, kBoardSetupWords>& words);
    const std::array<uint32_t, kBoardSetupWords>& BoardSetup() const { return m_boardSetup; }
    // Loads (true) the effect settings from the registry or stores them (false).
    bool ExchangeSettings(bool load);
    const CBlixEffectSettings& EffectSettings() const { return m_effects; }
    bool ModeFlag() const { return m_modeFlag; }

    // Shows a file error as the board tools do: a message box.
    static void ShowFileError(const std::string& text);

private:
    void Initialise();
    void Sleep(int32_t milliseconds) const;
    std::optional<bool> IsBoardBusy(int32_t board) const;
    void StopBoardTimer(int32_t id);
    void timerEvent(QTimerEvent* event) override;

    Environment m_environment;
    std::function<void()> m_runSqueezebackPanel;
    bool m_readNext = false;
    int32_t m_currentSlot = 0;
    bool m_modeFlag = false;
    bool m_boardPoll = false;
    QPointer<CDialogLESQZKwikTool> m_quickTool;
    CBlixEffectSettings m_effects;
    std::unique_ptr<SqueezeGraphic[]> m_graphics;
    std::array<uint32_t, kBoardSetupWords> m_boardSetup{};
};

} // namespace orvia::ui
