#pragma once

// CLightsPage: the lights property page. One row per light slot of the scene
// (0 the global light, 1 to 7 the others): the light's kind, its colour, and
// whether it is on and shown. Changing the kind of a slot's light converts
// it (directional, positional or spot) keeping its number, switches, colours
// and node; the global light keeps its kind. A slot without a light shows an
// empty, disabled row.
//
// The operations the rows call are public so that automation and tests reach
// the same steps. Each change marks the document modified and tells its
// views (hint 11, the light's node). User-interface thread only.

#include <QWidget>

#include <array>
#include <cstdint>

class CLightPrimitive;
class CNode;
class CSceneGraph;
class CTimelineDoc;
class QCheckBox;
class QComboBox;
class QPushButton;

class CLightsPage : public QWidget
{
public:
    static constexpr int kSlotCount = 8;
    // The kinds a row offers (the light kinds of the light primitives).
    enum Kind : int32_t { kGlobal = 0, kDirectional = 1, kPositional = 2, kSpot = 3 };

    explicit CLightsPage(CTimelineDoc* document, QWidget* parent = nullptr);

    // Reads the current scene's light slots into the rows.
    void Refresh();

    // The light of a slot in the current scene (null: none).
    CLightPrimitive* GetLight(int slot) const;
    // Converts the slot's light to another kind; false for the global
    // light's slot, a kind it cannot take, or a slot without a light. The
    // same kind changes nothing and answers true.
    bool SetLightKind(int slot, int32_t kind);
    // The light's colour (0x00BBGGRR), with its linked colour.
    bool SetLightColor(int slot, uint32_t color);
    bool SetLightOn(int slot, bool on);
    bool SetLightVisible(int slot, bool visible);

    // The row widgets of a slot.
    QComboBox* KindBox(int slot) const { return m_rows[static_cast<size_t>(slot)].kind; }
    QPushButton* ColorButton(int slot) const { return m_rows[static_cast<size_t>(slot)].color; }
    QCheckBox* OnBox(int slot) const { return m_rows[static_cast<size_t>(slot)].on; }
    QCheckBox* VisibleBox(int slot) const { return m_rows[static_cast<size_t>(slot)].visible; }

private:
    struct Row
    {
        QComboBox* kind = nullptr;
        QPushButton* color = nullptr;
        QCheckBox* on = nullptr;
        QCheckBox* visible = nullptr;
    };
    CSceneGraph* Scene() const;
    void MakeRow(int slot, class QGridLayout* grid);
    void ShowRow(int slot);
    void PickColor(int slot);
    void Changed(CNode* node);

    CTimelineDoc* m_document;
    std::array<Row, kSlotCount> m_rows{};
    bool m_refreshing = false;
};
