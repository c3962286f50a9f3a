#pragma once

// CDynamicButtonArray: one group of the playout page's dynamic buttons: a
// group box of the page is its placeholder, and each button added is placed
// in it, three to a row (75 x 25 pixels, 85 apart, rows 35 apart, from 10
// right and 20 down of the box's corner). The box grows to 260 pixels wide
// and 10 below its last row. The group owns its buttons; clearing destroys
// them.
//
// User-interface thread only.

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class CDynamicButton;
class CSceneGraph;
class QGroupBox;
class QWidget;

namespace orvia {
class CFrameBuffer;
}

class CDynamicButtonArray
{
public:
    static constexpr int kButtonWidth = 75, kButtonHeight = 25;
    static constexpr int kColumnStep = 85, kRowStep = 35;
    static constexpr int kFirstX = 10, kFirstY = 20;
    static constexpr int kRowLimit = 250; // a button ending beyond it starts a new row
    static constexpr int kGroupWidth = 260, kBottomMargin = 10;

    CDynamicButtonArray(QWidget& page, QGroupBox& placeholder);
    ~CDynamicButtonArray();
    CDynamicButtonArray(const CDynamicButtonArray&) = delete;
    CDynamicButtonArray& operator=(const CDynamicButtonArray&) = delete;

    QGroupBox& Placeholder() const { return m_placeholder; }
    // A new button with the text (for the scene, may be null); null when
    // its window could not be made.
    CDynamicButton* Add(const QString& text, CSceneGraph* scene, bool enabled);
    void Clear(); // every button destroyed, the position back to the start, no buffer
    const std::vector<std::unique_ptr<CDynamicButton>>& Buttons() const { return m_buttons; }
    bool IsEmpty() const { return m_buttons.empty(); }
    CDynamicButton* Find(const CSceneGraph* scene) const;
    bool Holds(const CDynamicButton* button) const;
    CDynamicButton* Current() const { return m_current; }
    void SetCurrent(CDynamicButton* button) { m_current = button; }
    // The frame buffer whose scenes the group shows (null: none).
    orvia::CFrameBuffer* FrameBuffer() const { return m_buffer; }
    void SetFrameBuffer(orvia::CFrameBuffer* buffer) { m_buffer = buffer; }

private:
    QWidget& m_page;
    QGroupBox& m_placeholder;
    QPoint m_next; // (0, 0) until the first button
    std::vector<std::unique_ptr<CDynamicButton>> m_buttons;
    CDynamicButton* m_current = nullptr;
    orvia::CFrameBuffer* m_buffer = nullptr;
};
