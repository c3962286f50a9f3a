#pragma once

// CRecordButton: the image button of the macro shot box that records: a
// two-state button (recording or not) drawn from its face strip like every
// image button.

#include "ui/controls/ImageButton.h"

class CRecordButton : public CImageButton
{
public:
    explicit CRecordButton(QWidget* parent = nullptr);

    bool IsRecording() const { return isChecked(); }
    void SetRecording(bool on) { setChecked(on); }
};
