#pragma once

// CColorControl: the colours a colour-aware control draws with: text and
// face, the pair while the control is disabled and the pair while the mouse
// is over it (the "hot" pair), with a brush for each face. Colours are
// 0x00BBGGRR. The colours before the first SetColors and SetDisabledColors
// are left to the owner, which sets them before the control is shown.

#include <QBrush>
#include <QColor>

#include <cstdint>

class CColorControl
{
public:
    // The hover poll: a control that is hovered looks every this many
    // milliseconds whether the cursor has left it.
    static constexpr int32_t kHoverPollMilliseconds = 10;
    static constexpr uint32_t kInitialBrushColour = 0xFFFFFF;

    CColorControl();
    virtual ~CColorControl();
    CColorControl(const CColorControl&) = delete;
    CColorControl& operator=(const CColorControl&) = delete;

    // Stores the four colours and remakes both face brushes.
    void SetColors(uint32_t text, uint32_t face, uint32_t hotText, uint32_t hotFace);
    void SetDisabledColors(uint32_t text, uint32_t face);

    uint32_t TextColour() const { return m_text; }
    uint32_t FaceColour() const { return m_face; }
    uint32_t DisabledTextColour() const { return m_disabledText; }
    uint32_t DisabledFaceColour() const { return m_disabledFace; }
    uint32_t HotTextColour() const { return m_hotText; }
    uint32_t HotFaceColour() const { return m_hotFace; }
    const QBrush& FaceBrush() const { return m_faceBrush; }
    const QBrush& HotFaceBrush() const { return m_hotFaceBrush; }
    bool IsHovering() const { return m_hovering; }

    // A 0x00BBGGRR colour as Qt's.
    static QColor QColorOf(uint32_t bgr);

protected:
    int32_t m_hoverPollMilliseconds = kHoverPollMilliseconds;
    bool m_hovering = false;

private:
    uint32_t m_text = 0;
    uint32_t m_face = 0;
    uint32_t m_disabledText = 0;
    uint32_t m_disabledFace = 0;
    uint32_t m_hotText = 0;
    uint32_t m_hotFace = 0;
    QBrush m_faceBrush;
    QBrush m_hotFaceBrush;
};
