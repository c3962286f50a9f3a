#pragma once

// The "Effect Control" group of the 2D image effects' dialogs: "Enable",
// "Reverse Play", "Fade", "Ease" with its "Options" button (the ease
// controls), and the "Effect Length" time code at the dialog's frame rate.
// Each dialog connects the controls to its own change handler.

#include "ui/effectdialogs/DialogRunner.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace orvia::ui {

class CEaseControls;
class CTimeCode;

struct EffectControlGroup
{
    QGroupBox* box = nullptr;
    QCheckBox* enable = nullptr;
    QCheckBox* reverse = nullptr;
    QCheckBox* fade = nullptr;
    QCheckBox* easeBox = nullptr;
    QPushButton* options = nullptr;
    CEaseControls* ease = nullptr;
    CTimeCode* length = nullptr;
};

// Builds the group as a child of `owner`; the caller lays out `box`.
EffectControlGroup BuildEffectControlGroup(QWidget* owner, const DialogRunner& runner, float framesPerSecond);

} // namespace orvia::ui
