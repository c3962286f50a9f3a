#pragma once

// CColourSwatch: a colour button of the effect dialogs. It holds a colour as
// 0x00BBGGRR and whether it is in colour mode; only in colour mode does its
// colour count (EffectiveColour is black otherwise). A click asks the
// chooser for a new colour (the system's colour dialog unless one is given)
// and, when one comes back, takes it and tells its owner. A fill picture
// (a gradient's or a bitmap's) may stand in for the colour: it is shown
// instead while the swatch is in colour mode.

#include <QImage>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>

class CColourSwatch : public QPushButton
{
public:
    using Chooser = std::function<std::optional<uint32_t>(uint32_t current)>;
    using Changed = std::function<void()>;

    explicit CColourSwatch(QWidget* parent);

    void SetColour(uint32_t bgr);
    uint32_t GetColour() const { return m_colour; }
    void SetColourMode(bool on);
    // Shown instead of the colour (null: the colour again).
    void SetFillPicture(const QImage& picture);
    const QImage& GetFillPicture() const { return m_picture; }
    bool IsColourMode() const { return m_colourMode; }
    // The colour when in colour mode, else black.
    uint32_t EffectiveColour() const { return m_colourMode ? m_colour : 0u; }

    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // Replaces what a click does (the swatch then runs `action` instead of
    // the chooser).
    void SetClickAction(std::function<void()> action) { m_clickAction = std::move(action); }
    void SetOnChanged(Changed changed) { m_changed = std::move(changed); }
    // Asks the chooser and takes its colour; false when none came back.
    bool Choose();

    // 0x00BBGGRR from colour components 0..1 (each x 255, truncated), and back.
    static uint32_t FromComponents(float red, float green, float blue);
    static float Red(uint32_t bgr);
    static float Green(uint32_t bgr);
    static float Blue(uint32_t bgr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();

    uint32_t m_colour = 0;
    bool m_colourMode = false;
    QImage m_picture;
    Chooser m_chooser;
    std::function<void()> m_clickAction;
    Changed m_changed;
};
