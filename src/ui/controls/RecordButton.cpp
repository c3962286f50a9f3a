#include "ui/controls/RecordButton.h"

CRecordButton::CRecordButton(QWidget* parent) : CImageButton(parent)
{
    setCheckable(true);
}
