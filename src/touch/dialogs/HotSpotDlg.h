#pragma once

// CHotSpotDlg: the operator's "Hotspot Dialog", a modeless tool beside the
// canvas. It lists the elements of the shown scene that can carry hot spots,
// the hot spots of the chosen element's active transformation ("HotSpot %i")
// and the chosen hot spot's settings (follow node, node extents, the user
// rectangle, the 16 gesture flags), and holds the global touch settings
// (lift-off or touch-down, the touch-screen association, the secondary
// monitor and GPU mouse options). Every edit is recorded as an automation
// statement while a macro is being recorded, names quoted as VBScript
// strings. While the Bounds button is down a marquee on the canvas becomes
// the chosen hot spot's user rectangle (AssignUserRect).
//
// User-interface thread only; what the play thread asks (whether hot spots
// are drawn) goes through the owner's flag, set by the show and hide events.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace orvia::touch {

class CHotSpot;
class CHotSpotMgr;

class CHotSpotDlg final : public QDialog
{
public:
    static constexpr int32_t kGestureBoxes = 16;

    // What the dialog asks of the program around it.
    struct Hooks
    {
        // The shown state changed (the hot-spot display flag).
        std::function<void(bool shown)> shownChanged;
        // Sets the touch mode (lift-off true), stored in the settings.
        std::function<void(bool liftOff)> setTouchMode;
        // Runs the touch-screen association modally.
        std::function<void(QWidget* parent)> associateScreen;
        // A GPU output exists.
        std::function<bool()> gpuOutputPresent;
        // The HID layer has set up its touch window.
        std::function<bool()> touchWindowActive;
        // The canvas document (for the selection and the Bounds flag).
        std::function<CTimelineDoc*()> document;
    };

    CHotSpotDlg(Hooks hooks, QWidget* owner);
    ~CHotSpotDlg() override;

    // Shows `scene` (the message page's scene) and refreshes.
    void SetScene(CSceneGraph* scene);
    CSceneGraph* Scene() const { return m_scene; }

    // A finished marquee while the Bounds button is down: output pixels (y
    // downward) and the viewport's size.
    void AssignUserRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height);
    bool IsBoundsEdit() const { return m_boundsEdit; }

    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildListsColumn();
    QWidget* BuildGlobals();
    QWidget* BuildGestures();
    void ResetControls();
    void FillNodeList();
    void ShowHotSpotList(CHotSpotMgr& manager);
    void ShowSelectedHotSpot(CHotSpot& hotSpot);

    CNode* SelectedNode() const;
    CHotSpotMgr* SelectedManager() const;
    CHotSpot* SelectedHotSpot() const;
    // "ActiveCanvas.Scene.Element(<node>).GetHotSpotMgr(<transformation>)".
    QString ManagerStatement() const;
    void Record(const QString& statement) const;

    void OnNodeSelected();
    void OnAdd();
    // The reactions of the selected hot spot, in the "Reactions" dialog.
    void OnReactions();
    void OnRemove();
    void OnHotSpotSelected();
    void OnFollowNode();
    void OnUseNodeExtents();
    void OnGesture(int32_t index);
    void OnBounds();
    void OnTouchMode(bool liftOff);
    void OnAssociateScreen();
    void OnDisableMonitor();
    void OnMouseGpu();
    void OnHelp(int32_t which);

    Hooks m_hooks;
    CSceneGraph* m_scene = nullptr; // not owned
    CNode* m_node = nullptr;        // the node chosen in the list, of m_scene
    int32_t m_selected = -1;
    bool m_boundsEdit = false;
    bool m_reacting = true;

    QListWidget* m_nodes = nullptr;
    QListWidget* m_hotSpots = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_reactions = nullptr;
    QPushButton* m_bounds = nullptr;
    QCheckBox* m_followNode = nullptr;
    QCheckBox* m_useExtents = nullptr;
    std::array<QLabel*, 4> m_coords{}; // start label, start value, end label, end value
    QRadioButton* m_onLiftoff = nullptr;
    QRadioButton* m_onTouchdown = nullptr;
    QCheckBox* m_useGestures = nullptr;
    std::array<QGroupBox*, 3> m_gestureGroups{};
    std::array<QCheckBox*, kGestureBoxes> m_gestures{};
    QPushButton* m_associate = nullptr;
    QCheckBox* m_disableMonitor = nullptr;
    QCheckBox* m_mouseGpu = nullptr;
    std::array<QPushButton*, 3> m_help{};
};

} // namespace orvia::touch
