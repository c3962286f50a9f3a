#pragma once

// CChildFrame: the frame of the canvas view inside the main window's
// child-window area. Around the view it carries the canvas's bars, docked
// at the bottom: the transport bar ("Transport Control", CTransportBar: its
// steps, Play, Stop and the frame counter), the message-number
// bar (its number field left of the transport bar), the view-angle bar
// ("Reset Scroll Position", with "Reset View") and the read-effects bar
// ("Read FX", CReadEffectsDlg: a stored effect read and played to air),
// which starts hidden. The command of each bar's id
// (ID_VIEW_TRANSPORT_BAR, ID_VIEW_MESSAGE_NUMBER_BAR, ID_VIEW_VIEW_ANGLE_BAR,
// ID_VIEW_READ_EFFECTS_BAR) shows or hides it; their shown state is saved
// under "ChildToolBar" and restored when the frame is made.
//
// The transport bar's steps ("Fast forward" and "Fast reverse" a second,
// "Next frame" and "Previous frame" a frame) are taken here from the main
// window too. The bars' other buttons go to the canvas view as commands.
// The view reaches its frame as its orvia::views::ICanvasFrame: its
// transport state, and "Go to end", which the view routes on to the frame
// after moving there (the transport bar shows the scene's end). It is the
// canvas document's frame of the view (orvia::IDocumentFrame): closing it
// asks the document first, which may keep it open (Cancel when asked to
// save the message). It is also the main frame's canvas child frame
// (orvia::ICanvasChildFrame, installed while it lives): after the
// preferences change its read-effects bar lists the effects folder again and
// its title ("Canvas - " and the attached frame buffer's name, or
// "Untitled") is computed again.
// User-interface thread only.

#include "document/ports/DocumentFrame.h"
#include "mainframe/ports/CanvasChildFrame.h"
#include "views/ports/CanvasFrame.h"

#include <QMainWindow>

#include <cstdint>
#include <optional>

class CMfcglView;
class CReadEffectsDlg;
class CTransportBar;
class QAction;
class QLineEdit;
class QScrollBar;
class QToolBar;

class CChildFrame : public QMainWindow,
                    public orvia::views::ICanvasFrame,
                    public orvia::IDocumentFrame,
                    public orvia::ICanvasChildFrame
{
public:
    // Takes the view as its central widget (the frame owns it from now on).
    explicit CChildFrame(CMfcglView* view, QWidget* parent = nullptr);
    // Saves the bars' state as the frame goes.
    ~CChildFrame() override;

    CMfcglView* View() const { return m_view; }
    QToolBar* GetBar(uint32_t id) const;
    QLineEdit* MessageNumberField() const { return m_numberField; }
    CReadEffectsDlg* ReadEffectsBar() const { return m_readEffects; }

    // The show/hide commands of the four bars and the transport steps; false
    // for another command.
    bool OnCommand(uint32_t command);
    // Whether OnCommand takes `command`.
    static bool HandlesCommand(uint32_t command);
    // The update handler of a show/hide command: checked while the bar
    // shows; none for another command.
    std::optional<bool> IsBarChecked(uint32_t command) const;

    // The transport bar's state as the view reports it: 0 a static scene, 1
    // a scene with animation, 2 playing (the steps are disabled while the
    // play runs; Play shows it).
    void SetTransportState(int32_t state) override;
    int32_t GetTransportState() const { return m_transportState; }
    // The commands the view routes on to its frame: "Go to end".
    bool OnFrameCommand(uint32_t command) override;
    // Reset View greyed while the view is in its reset state; the canvas
    // scroll bars along the view's bottom and right edges.
    void SetResetViewEnabled(bool enabled) override;
    void PlaceCanvasScrollBars(QScrollBar* across, QScrollBar* upDown) override;
    // The canvas frame is not the all-scenes view's.
    bool IsSceneFrame() const override { return false; }

    // ICanvasChildFrame: the effects list read again; the title computed
    // again, on the child window that shows the frame.
    void RefreshEffectsList() override;
    void UpdateFrameTitle() override;
    QString FrameTitle() const;

    // Saves (loads) which bars show and where, under "ChildToolBar".
    void SaveBarState() const;
    bool LoadBarState() override;

    // The width of the message-number field for the width left beside the
    // other bars of its row: that width less 16 below 173, else 157.
    static int MessageNumberFieldWidth(int remaining);
    // Lays out the number field for the frame's present width.
    void LayOutMessageNumberField();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The document decides (CTimelineDoc::CanCloseFrame).
    void closeEvent(QCloseEvent* event) override;

private:
    QToolBar* MakeBar(uint32_t id, const QString& title);
    void ForwardToView(uint32_t command);

    CMfcglView* m_view;
    CTransportBar* m_transport = nullptr;
    QToolBar* m_messageNumber = nullptr;
    QToolBar* m_viewAngle = nullptr;
    CReadEffectsDlg* m_readEffects = nullptr;
    QLineEdit* m_numberField = nullptr;
    QAction* m_resetView = nullptr;
    int32_t m_transportState = -1;
};
