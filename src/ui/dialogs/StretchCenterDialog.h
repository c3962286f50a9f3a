#pragma once

// CStretchCenterDialog: the popup that asks how a dropped picture becomes
// the background: "Stretch To Fit" (0) or "Center" (1). It opens 10 pixels
// left of and above the pointer over its owner and follows the pointer
// every 100 ms to light the item under it. A left click or Enter on an item
// hides the popup, hands the choice and the caller's value to the owner
// (queued, as a posted message) and closes it; a click beside the items does
// nothing, Enter beside them closes it without a choice, and so do Escape
// and losing activation. The popup deletes itself when it closes.

#include "views/ports/DroppedPicturePlacement.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class CCustomStatic;

// The stretch-or-centre popup as the canvas view opens it
// (orvia::views::IStretchCenterDialog): a CStretchCenterDialog that lives
// until it closes itself. Installed by the application.
std::unique_ptr<orvia::views::IStretchCenterDialog> MakeStretchCenterService();

class CStretchCenterDialog : public QWidget
{
public:
    static constexpr int32_t kStretchToFit = 0;
    static constexpr int32_t kCenter = 1;

    CStretchCenterDialog(QWidget* owner, intptr_t value, orvia::views::IStretchCenterDialog::Chosen chosen);
    ~CStretchCenterDialog() override;

    // The item of a choice (kStretchToFit or kCenter).
    CCustomStatic* Item(int32_t choice) const;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The choice whose item holds `global`, or -1.
    int32_t ChoiceAt(const QPoint& global) const;
    void TrackPoint(const QPoint& global);
    void Choose(int32_t choice);

    QPointer<QWidget> m_owner;
    intptr_t m_value;
    orvia::views::IStretchCenterDialog::Chosen m_chosen;
    CCustomStatic* m_items[2] = {nullptr, nullptr};
    QBasicTimer m_hoverTimer;
    bool m_done = false;
};
