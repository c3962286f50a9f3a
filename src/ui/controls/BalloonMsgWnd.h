#pragma once

// CBalloonMsgWnd: one balloon message: a tool-tip window with a title, a
// text and an optional standard icon, pointing at a screen position (or
// placed near the cursor), that closes by itself. It lives on the
// user-interface thread; ShowBalloonAt and the functions of
// BalloonMessages.h hand it there from any thread.
//
// It closes (and deletes itself) when:
//   - it has been visible for 10000 ms: the 334th tick of 30 ms;
//   - it is clicked;
//   - the focus, or the active window, of the application changes while it
//     is visible (a blinking caret alone changes neither);
//   - RequestStop is called.
// Several balloons can be open at once, each closing on its own.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;

namespace orvia::ui {

class CBalloonMsgWnd : public QWidget
{
public:
    // Title icons (the tool tip's own numbers).
    static constexpr int32_t kIconNone = 0;
    static constexpr int32_t kIconInformation = 1;
    static constexpr int32_t kIconWarning = 2;
    static constexpr int32_t kIconError = 3;
    static constexpr int32_t kTimeoutMs = 10000;
    static constexpr int32_t kTickMs = 30;
    static constexpr int32_t kMaxTipWidth = 250;
    // How far from the cursor a balloon without a position is placed.
    static constexpr int32_t kOwnerHalfSize = 10;

    CBalloonMsgWnd(const QString& title, const QString& text, int32_t icon, std::optional<QPoint> position);
    ~CBalloonMsgWnd() override;

    const QString& Title() const { return m_title; }
    const QString& Text() const { return m_text; }
    int32_t Icon() const { return m_icon; }
    bool HasPosition() const { return m_position.has_value(); }
    int32_t Ticks() const { return m_ticks; }

    // Shows the balloon without activating it and starts its timer.
    void Start();
    // One timer tick: counted while visible; the balloon closes once the
    // ticks reach the time-out.
    void OnTimerTick();
    void RequestStop();

    // The balloons open now, oldest first (user-interface thread).
    static std::vector<CBalloonMsgWnd*> OpenBalloons();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Build();
    void Finish();

    QString m_title;
    QString m_text;
    int32_t m_icon;
    std::optional<QPoint> m_position;
    int32_t m_ticks = 0;
    int m_timerId = 0;
    bool m_finished = false;
};

} // namespace orvia::ui
