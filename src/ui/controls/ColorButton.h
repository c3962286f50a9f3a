#pragma once

// CColorButton: a push button painted in colours its owner sets (text and
// face; a hot pair while the mouse is over it; a disabled pair) with its own
// font. A latched button is always drawn pressed. With a pressed border
// width, a pressed button is framed in black that much wider than the
// usual edge and its text stays put; without one it has the sunken frame
// and its text moves one pixel right and down. The clip control panel,
// the playlist and the text and playout property pages colour their
// buttons with it.

#include "ui/controls/ColorControl.h"

#include <QFont>
#include <QPushButton>
#include <QString>

#include <cstdint>

class CColorButton : public QPushButton, public CColorControl
{
public:
    // The width of the frame every button has, each side.
    static constexpr int32_t kEdgeWidth = 2;
    static constexpr const char* kDefaultFontFace = "Arial";

    explicit CColorButton(QWidget* parent = nullptr);
    explicit CColorButton(const QString& text, QWidget* parent = nullptr);
    ~CColorButton() override;

    // A font of `height` pixels of character height in `face` ("Arial"
    // when empty), replacing the previous one.
    void SetFont(int32_t height, const QString& face = QString());
    const QFont& ButtonFont() const { return m_font; }

    void SetPressedBorderWidth(int32_t width);
    int32_t PressedBorderWidth() const { return m_pressedBorderWidth; }
    void SetLatched(bool latched);
    bool IsLatched() const { return m_latched; }

    // The running hover poll's timer (0 when the button is not hovered).
    int HoverTimerId() const { return m_hoverTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void DrawFrame(class QPainter& painter, bool selected) const;
    void DrawText(class QPainter& painter, const QRect& inside, bool selected) const;

    int32_t m_pressedBorderWidth = 0;
    bool m_latched = false;
    QFont m_font;
    int m_hoverTimer = 0;
};
