#pragma once

// CLightsPropPage: the page "Lighting" of the properties window. A scene
// has seven light slots: the global light "G" (slot 0) and lights "1" to
// "6". The page shows one selected light at a time: on/off (the picture
// button above each light button), its colour (the colour sphere), the
// intensity (the colour's HSV value), "Flood" or "Spot", a spot's angle
// and attenuation, and "Icon Visible"; with the scene's per-node lighting
// on, the lists "Available" and "Included" say which nodes the light
// illuminates (bit `slot` of a node's light mask).
//
// The page holds the values of the seven lights (Record); the properties
// view moves them to and from the lights and is told of each change
// through the sheet with a code (ReportCode). While a spin is dragged the
// first change is reported and the following ones key the light node
// directly, until the spin is let go.
//
// User-interface thread only.

#include "ui/PropertyPage.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <cstdint>

class CColorSphere;
class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orvia::ui {
class CSpinEdit;
}

class CLightsPropPage : public QWidget, public orvia::ui::IPropertyPage
{
public:
    static constexpr int kSlotCount = 7;
    // The light kinds the page offers (kind 0, the global light, disables
    // the choice).
    enum Kind : int32_t { kGlobal = 0, kFlood = 2, kSpot = 3 };
    // What a report means.
    enum ReportCode : int32_t {
        kLightSelected = 1,
        kColourChanged = 3, // colour, icon visibility, or a drag's first intensity change
        kLightSwitched = 4,
        kKindChanged = 5,
        kAttenuationChanged = 6,
        kAngleChanged = 7,
        kPageActivated = 8,
    };
    enum class Spin { Intensity, Attenuation, Angle };

    struct Record
    {
        int32_t kind = kFlood;
        uint32_t colour = kDefaultGrey;
        uint32_t baseColour = kDefaultGrey;
        int32_t intensity = 85;
        bool on = false;
        bool iconVisible = false;
        int32_t attenuation = 0;
        int32_t angle = 45;
    };
    static constexpr uint32_t kDefaultGrey = 0x00D8D8D8u;

    explicit CLightsPropPage(CTimelineDoc* document, QWidget* parent = nullptr);

    // The brightness (HSV value, 0 to 100) of a colour 0x00BBGGRR; the
    // default grey 216, 216, 216 gives 85.
    static int32_t Intensity(uint32_t color);

    // The scene whose lights the page shows (not owned). A new scene drops
    // the focus node and reads which slots hold a light that is on (an
    // empty slot counts as off); the
    // per-node-lighting switch is read every time.
    void SetScene(CSceneGraph* scene);
    CSceneGraph* GetScene() const { return m_scene; }

    Record& GetRecord(int slot) { return m_records[static_cast<size_t>(ClampSlot(slot))]; }
    int GetSelectedSlot() const { return m_selected; }
    void SetSelectedSlot(int slot) { m_selected = ClampSlot(slot); }
    // The slot of the last light button clicked.
    int GetLastClickedSlot() const { return m_lastClicked; }
    // Set by an intensity change; the view reads and clears it.
    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }
    // The value a report carries: the colour of the selected light (codes
    // 1, 3), its attenuation (6) or angle (7).
    double ReportedValue(int32_t code) const;

    // Shows the selected light (the scene's selected light or first light
    // when its slot is empty), the lists and the box title.
    void ShowMembers();
    // The sheet made this page the active one: the view applies its values
    // first (code 8), then the page shows them.
    void OnSetActive() override;

    // The controls, for the window and the tests.
    QPushButton* LightButton(int slot) const { return m_lightButtons[static_cast<size_t>(slot)]; }
    QToolButton* SwitchButton(int slot) const { return m_switches[static_cast<size_t>(slot)]; }
    CColorSphere* ColourSphere() const { return m_sphere; }
    QRadioButton* KindButton(bool spot) const { return spot ? m_spot : m_flood; }
    orvia::ui::CSpinEdit* SpinEdit(Spin spin) const { return m_spins[static_cast<size_t>(spin)]; }
    QCheckBox* IconVisibleBox() const { return m_iconVisible; }
    QCheckBox* PerNodeBox() const { return m_perNode; }
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* IncludedList() const { return m_included; }
    QGroupBox* LightBox() const { return m_lightBox; }
    // ">>", "<<", ">", "<".
    QPushButton* MoveButton(int index) const { return m_moveButtons[static_cast<size_t>(index)]; }
    // The spin's other event: the drag (or the typing) is over.
    void EndSpinChange(Spin spin);

private:
    static int ClampSlot(int slot) { return slot < 0 || slot >= kSlotCount ? 0 : slot; }
    void Build();
    void BuildLights(class QVBoxLayout* page);
    void BuildLists(class QVBoxLayout* page);
    void ShowLight();
    void FillLists(const CNode* focus);
    CNode* LightNode(int slot) const;
    void OnLightButton(int slot);
    void OnSwitch(int slot);
    void OnSphere();
    void OnKind(bool spot);
    void OnIconVisible(bool visible);
    void OnSpinChange(Spin spin, double value);
    void OnPerNode(bool on);
    // Sets (include) or clears the selected light's bit on every eligible
    // node of the set, or on the nodes chosen in one list.
    void MoveAll(bool include);
    void MoveChosen(bool include);
    void Repaint(CNode* node);
    void Report(int32_t code);

    CTimelineDoc* m_document;
    CSceneGraph* m_scene = nullptr;
    std::array<Record, kSlotCount> m_records{};
    int m_selected = 1;
    int m_lastClicked = 1;
    const CNode* m_focus = nullptr;
    bool m_perNodeLighting = false;
    bool m_modified = false;
    std::array<bool, 3> m_changeReported{};
    bool m_showing = false;

    // The switches' pictures of a light that is on and one that is off.
    QIcon m_onPicture;
    QIcon m_offPicture;
    std::array<QPushButton*, kSlotCount> m_lightButtons{};
    std::array<QToolButton*, kSlotCount> m_switches{};
    QGroupBox* m_lightBox = nullptr;
    CColorSphere* m_sphere = nullptr;
    QRadioButton* m_flood = nullptr;
    QRadioButton* m_spot = nullptr;
    std::array<orvia::ui::CSpinEdit*, 3> m_spins{};
    std::array<class QLabel*, 3> m_spinLabels{};
    QCheckBox* m_iconVisible = nullptr;
    QCheckBox* m_perNode = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_included = nullptr;
    std::array<QPushButton*, 4> m_moveButtons{};
};
