#pragma once

// CRecordButton: the image button of the macro shot box that records: a
// two-state button (recording or not) drawn from its face strip like every
// image button. While the operator holds it down with the left mouse button
// its partner (the shot box's Play button) shows pressed as well; releasing
// the button clears the partner's pressed look. Only the partner's look
// changes (setDown): its click is not run. Without a partner it is a plain
// image button. The partner is not owned, and one that is destroyed first
// is simply forgotten.

#include "ui/controls/ImageButton.h"

#include <QPointer>

class QAbstractButton;

class CRecordButton : public CImageButton
{
public:
    explicit CRecordButton(QWidget* parent = nullptr);

    bool IsRecording() const { return isChecked(); }
    void SetRecording(bool on) { setChecked(on); }

    void SetPartner(QAbstractButton* partner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowPartnerDown(bool down);

    QPointer<QAbstractButton> m_partner;
};
