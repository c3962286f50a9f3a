#pragma once

// CSqueezeDialog: "Squeeze/ Expand ": two spin arrows, the horizontal one
// squeezing or expanding the edited text per word, the vertical one per
// row (each -500 to 500, starting at 0). Every step sends the main window
// one message: expand or squeeze word (UWM_SQUEEZE_WORD_RIGHT,
// UWM_SQUEEZE_WORD_LEFT), expand or squeeze row (UWM_EXPAND_ROW,
// UWM_SQUEEZE_ROW); the end of a gesture (the arrow let go) sends
// UWM_SORT_TEXT_ROWS. Closing only hides the window; its owner shows it
// again. User-interface thread only.

#include "platform/messaging/WindowMessages.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QSpinBox;

namespace orvia::ui {

class CSqueezeDialog : public QWidget
{
public:
    static constexpr int kLeastPosition = -500;
    static constexpr int kMostPosition = 500;
    // The messages, by the main window's numbers.
    static constexpr uint32_t kSqueezeWord = orvia::msg::UWM_SQUEEZE_WORD_LEFT;
    static constexpr uint32_t kExpandWord = orvia::msg::UWM_SQUEEZE_WORD_RIGHT;
    static constexpr uint32_t kSqueezeRow = orvia::msg::UWM_SQUEEZE_ROW;
    static constexpr uint32_t kExpandRow = orvia::msg::UWM_EXPAND_ROW;
    static constexpr uint32_t kGestureEnd = orvia::msg::UWM_SORT_TEXT_ROWS;

    // `send` delivers a message to the main window (the main frame's
    // receiver when none is given).
    explicit CSqueezeDialog(QWidget* parent = nullptr, std::function<void(uint32_t)> send = {});

    // An arrow moved to `position` (0 horizontal, 1 vertical).
    void Scroll(int axis, int position);
    // The arrow of `axis` was let go.
    void EndScroll(int axis);

    QSpinBox* Arrow(int axis) const { return m_arrow[axis]; }

private:
    std::function<void(uint32_t)> m_send;
    QSpinBox* m_arrow[2] = {};
    int32_t m_last[2] = {0, 0};
};

} // namespace orvia::ui
