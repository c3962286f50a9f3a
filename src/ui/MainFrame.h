#pragma once

// CMainFrame: the main window. Around the child-window area (CMDIClientWnd)
// it carries the status bar (COrviaStatusBar, eleven panes), the tool bars
// ("Standard Tools", "Pelmar Tools", "Frame Buffer Toolbar", "Transform
// Tools", "Alignment Tools", the hidden "HTML Browse Tools" and the play-out
// mode button) and the canvas child frame. It keeps the editing modes (CG or
// object mode, the transform tool, the manipulator coordinate space), the
// canvas size, the play-out mode, the status texts, and the window layouts
// (WindowLayout.h): restored at creation, all saved when it closes (not in
// play-out mode).
//
// It is the document's main frame (orvia::IMessageFrame): the canvas
// standard and the status line. User-interface thread only, except
// PostStatusText (any thread).

#include "document/message/MessageFrameDefaults.h"
#include "ui/WindowLayout.h"

#include <QMainWindow>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class CMDIClientWnd;
class CMfcglView;
class COrviaStatusBar;
class QMdiSubWindow;
class QComboBox;
class QToolBar;

class CMainFrame : public QMainWindow, public orvia::MessageFrameDefaults
{
public:
    explicit CMainFrame(bool automated = false);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The frame's creation: status bar, child-window area, tool bars, the
    // play-out mode button (and the stored play-out mode), the stored layout.
    bool OnCreate();

    // ---- the canvas child frame ----
    // Shows the canvas view in its child frame, placed by its stored layout
    // (or the default placement).
    QMdiSubWindow* AddCanvasView(CMfcglView* view);
    CMfcglView* GetCanvasView() const { return m_canvasView; }
    QMdiSubWindow* GetCanvasFrame() const { return m_canvasFrame; }

    // ---- status texts ----
    // Colour -1 restores the pane's default colour (no status event, no log
    // line). A text equal to the pane's during idle processing fires nothing.
    // Unless quiet: a status event, and a log line on "StatusText" (level 7
    // for pure red, else 3).
    void SetStatusText(int pane, const QString& text, int32_t color, bool quiet);
    void ShowStatusMessage(const QString& text);
    // From any thread: shows the text in pane 0 on the user-interface
    // thread. Texts that come faster than the thread shows them are merged:
    // at most one is waiting, and the newest wins.
    void PostStatusText(const QString& text);
    void UpdateVersionPane(bool quiet);
    // Where a file lies, in pane 0: the prefix (and a space unless it ends
    // with one), the file's name, its extension unless ".orv", " in " and
    // its folder.
    void ShowFileLocation(const QString& path, const QString& prefix, int32_t color);
    // Idle processing: the version pane, texts compared with the panes'.
    void OnIdleUpdate();
    int32_t GetStatusEventCount() const { return m_statusEvents; }
    COrviaStatusBar* GetStatusBar() const { return m_statusBar; }
    int32_t GetPostedStatusCount() const { return m_postsQueued.load(); }

    // ---- orvia::IMessageFrame ----
    CS GetCanvasCS() const override;
    void ShowStatusText(const QString& text) override { ShowStatusMessage(text); }

    // ---- modes ----
    bool IsCGMode() const { return m_cgMode != 0; }
    bool IsObjectMode() const { return m_objectMode != 0; }
    void OnCGMode();
    void OnObjectMode();
    // Commands 32928 (Translate) to 32931 (Center).
    void OnTransformTool(uint32_t command);
    int32_t GetCurrentTool() const { return m_currentTool; }
    // 0 view, 1 local: stored in the frame, and with a canvas view in the
    // view and the profile; the button's image follows.
    void SetCoordinateSpace(int32_t space);
    int32_t GetCoordinateSpace() const { return m_coordinateSpace; }
    // The image of the coordinate-space button: 5 local, 4 view.
    int32_t GetCoordinateSpaceImage() const { return m_coordinateSpace != 0 ? 5 : 4; }

    // ---- canvas size ----
    QSize GetCanvasSize() const;
    // Checks a size against the canvas view's context (when there is one)
    // and applies it; false, with the resolution message, for an invalid one.
    bool SetCanvasSize(const QSize& size, bool applyToView);
    const orvia::ui::LayoutRect& GetSafeTitle() const { return m_safeTitle; }
    void SetSafeTitle(const orvia::ui::LayoutRect& area) { m_safeTitle = area; }

    // ---- play-out mode ----
    bool IsPlayoutMode() const { return m_playoutMode; }
    // Entering saves the layouts first; leaving asks for the play-out
    // password when one is set (`typedPassword` answers for the dialog; a
    // null text opens it).
    void OnTogglePlayoutMode(const QString* typedPassword = nullptr);

    // ---- layouts ----
    orvia::ui::LayoutContext MakeLayoutContext() const;
    void SaveWindowLayouts();
    void SaveMainFrameLayout();
    void SaveCanvasLayout();
    bool RestoreMainFrameLayout();
    // The windows the last save-all stored, in order.
    const std::vector<QString>& GetLastSavedLayouts() const { return m_lastSaved; }
    // Saves the settings (the layouts among them) as the window closes.
    void SaveSettings();
    bool IsRectInMainClient(orvia::ui::LayoutRect& rect) const;

    QToolBar* GetToolBar(uint32_t id) const;

    // ---- the address list of the HTML browse tools ----
    // A text holding "://" is kept from its scheme on; a known address is
    // only selected, a new one goes first; the 20 newest are kept. The list
    // is read from section "HTMLToolBar" at creation and stored there when
    // the frame goes.
    void AddHtmlUrl(const QString& text);
    QStringList GetHtmlUrls() const;

    // The text engine's process-wide switches from the preferences: "DISABLE
    // CG UNDO", "UNICODE ONLY", "RTL MODE" and "EXTERNAL IME" (the last two
    // only when present).
    static void ApplyEngineSwitches();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool CreateStatusBar();
    bool CreateToolBars();
    QToolBar* MakeToolBar(uint32_t id, const QString& title, const std::vector<int>& commands);
    void ApplyPlayoutModeUi();
    orvia::ui::LayoutRect ScreenRect(const QWidget* widget) const;
    void ShowPostedText();
    void LoadHtmlUrls();
    void StoreHtmlUrls() const;

    COrviaStatusBar* m_statusBar = nullptr;
    CMDIClientWnd* m_mdiClient = nullptr;
    CMfcglView* m_canvasView = nullptr;
    QMdiSubWindow* m_canvasFrame = nullptr;
    std::vector<QToolBar*> m_toolBars;
    QComboBox* m_urlBox = nullptr;
    std::vector<QString> m_lastSaved;
    orvia::ui::LayoutRect m_safeTitle;
    QString m_versionText;
    int32_t m_cgMode = 0;
    int32_t m_objectMode = 1;
    int32_t m_currentTool = 0;
    int32_t m_selectedTool = 0;
    int32_t m_coordinateSpace = 0;
    int32_t m_statusEvents = 0;
    bool m_playoutMode = false;
    bool m_inIdleUpdate = false;
    bool m_automated = false;
    bool m_closing = false;

    std::mutex m_postedLock; // guards m_postedText and m_postPending
    QString m_postedText;
    bool m_postPending = false;
    std::atomic<int32_t> m_postsQueued{0};
};
