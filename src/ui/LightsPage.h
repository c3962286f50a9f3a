#pragma once

// CLightsPage: the lights property page. One row per light slot of the scene
// (0 the global light, 1 to 7 the others): the light's kind, its colour, and
// whether it is on and shown. Changing the kind of a slot's light converts
// it (directional, positional or spot) keeping its number, switches, colours
// and node; the global light keeps its kind. A slot without a light shows an
// empty, disabled row.
//
// Beside the light's colour (its colour key's default, colour 0) a row
// shows the two colours the page keeps with the light: colour 1 and
// colour 2, which goes with colour 0 while the colours are linked, the
// link itself, and the intensity (the colour's brightness, 0 to 100).
//
// The operations the rows call are public so that automation and tests reach
// the same steps. Each change marks the document modified and tells its
// views (hint 11, the light's node). User-interface thread only.

#include "ui/PropertyPage.h"

#include <QWidget>

#include <array>
#include <cstdint>

class CColorSphere;
class CLightPrimitive;
class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QPushButton;

class CLightsPage : public QWidget, public orvia::ui::IPropertyPage
{
public:
    static constexpr int kSlotCount = 8;
    // The kinds a row offers (the light kinds of the light primitives).
    enum Kind : int32_t { kGlobal = 0, kDirectional = 1, kPositional = 2, kSpot = 3 };

    explicit CLightsPage(CTimelineDoc* document, QWidget* parent = nullptr);

    // Reads the current scene's light slots into the rows.
    void Refresh();
    // The sheet made this page the active one: it shows the current values.
    void OnSetActive() override { Refresh(); }

    // The brightness (HSV value, 0 to 100) of a colour 0x00BBGGRR; the
    // default grey 216, 216, 216 gives 85.
    static int32_t Intensity(uint32_t color);

    // The light of a slot in the current scene (null: none).
    CLightPrimitive* GetLight(int slot) const;
    // Converts the slot's light to another kind; false for the global
    // light's slot, a kind it cannot take, or a slot without a light. The
    // same kind changes nothing and answers true.
    bool SetLightKind(int slot, int32_t kind);
    // The light's colour (0x00BBGGRR), with its linked colour.
    bool SetLightColor(int slot, uint32_t color);
    // The light's colour made as bright as `value` (0 to 100), its hue and
    // saturation kept; false for a slot without a light.
    bool SetLightIntensity(int slot, int32_t value);
    // Colour 1 or 2 of the light (2 sets colour 0 too while linked); false
    // for another index or a slot without a light.
    bool SetLightColorAt(int slot, int index, uint32_t color);
    bool SetLinkColors(int slot, bool link);
    bool SetLightOn(int slot, bool on);
    bool SetLightVisible(int slot, bool visible);

    // The row widgets of a slot.
    QComboBox* KindBox(int slot) const { return m_rows[static_cast<size_t>(slot)].kind; }
    CColorSphere* ColorButton(int slot) const { return m_rows[static_cast<size_t>(slot)].color; }
    QCheckBox* OnBox(int slot) const { return m_rows[static_cast<size_t>(slot)].on; }
    QCheckBox* VisibleBox(int slot) const { return m_rows[static_cast<size_t>(slot)].visible; }
    // Colour 1 (index 1) or colour 2 (index 2) of a slot.
    CColorSphere* ExtraColorButton(int slot, int index) const
    {
        const Row& row = m_rows[static_cast<size_t>(slot)];
        return index == 1 ? row.color1 : row.color2;
    }
    QCheckBox* LinkBox(int slot) const { return m_rows[static_cast<size_t>(slot)].link; }
    // The intensity field: the brightness shown and typed.
    QSpinBox* IntensityLabel(int slot) const { return m_rows[static_cast<size_t>(slot)].intensity; }

private:
    struct Row
    {
        QComboBox* kind = nullptr;
        CColorSphere* color = nullptr;
        QCheckBox* on = nullptr;
        QCheckBox* visible = nullptr;
        CColorSphere* color1 = nullptr;
        CColorSphere* color2 = nullptr;
        QCheckBox* link = nullptr;
        QSpinBox* intensity = nullptr;
    };
    CSceneGraph* Scene() const;
    void MakeRow(int slot, class QGridLayout* grid);
    void ShowRow(int slot);
    // The colour the sphere of a slot's colour `index` was given in its
    // colour dialog goes to the light.
    void TakeColor(int slot, int index, uint32_t color);
    void Changed(CNode* node);

    CTimelineDoc* m_document;
    std::array<Row, kSlotCount> m_rows{};
    bool m_refreshing = false;
};
