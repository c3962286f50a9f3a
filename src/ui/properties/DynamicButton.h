#pragma once

// CDynamicButton: one button the playout page makes at run time: a scene of
// an output (its scene button) or a named transition of the current scene.
// It keeps its full text (the window shows it cut to 12 characters and
// "..." when longer than 10), its scene (not owned), whether it was made
// enabled and whether it is the selected one of its group, and a control id
// from one process-wide counter that starts at 1025 and is never reused.
//
// Colours: a coloured button has white text on red, green or yellow; a
// button made disabled shows the system colours.
//
// User-interface thread only.

#include <QPushButton>
#include <QString>

#include <cstdint>

class CSceneGraph;

class CDynamicButton : public QPushButton
{
public:
    static constexpr int32_t kFirstControlId = 1025;
    static constexpr int kMaxShownLength = 10;  // longer texts are cut
    static constexpr int kCutLength = 12;       // the characters kept of a cut text
    static constexpr int kSmallTextLength = 9;  // below it the font is 12 points

    CDynamicButton(const QString& text, CSceneGraph* scene, bool enabled, QWidget* page);

    const QString& FullText() const { return m_text; }
    CSceneGraph* Scene() const { return m_scene; }
    int32_t ControlId() const { return m_controlId; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    // White text on `background` (0xRRGGBB); the system colours when the
    // button was made disabled.
    void SetColour(uint32_t background);
    uint32_t Colour() const { return m_colour; }

    // The text the window shows, and its font's point size.
    static QString ShownText(const QString& text);
    static int FontPointSize(const QString& text);

private:
    QString m_text;
    CSceneGraph* m_scene;
    int32_t m_controlId;
    bool m_selected = false;
    uint32_t m_colour = 0;
};
