#pragma once

// The XYZ page's controls (only XYZParamPage*.cpp include this).

#include "ui/properties/XYZParamPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace orvia::ui {
class CSpinEdit;
}

struct CXYZParamPage::Controls
{
    // Rotate, Position, Scale, Center.
    QGroupBox* groups[4] = {};
    orvia::ui::CSpinEdit* rotation[3] = {};
    orvia::ui::CSpinEdit* position[3] = {};
    orvia::ui::CSpinEdit* scale[3] = {};
    orvia::ui::CSpinEdit* centre[3] = {};
    orvia::ui::CSpinEdit* spins = nullptr;
    QCheckBox* shortPath = nullptr;
    QCheckBox* lockAspect = nullptr;
    QCheckBox* relative = nullptr;
    QLineEdit* steps[3] = {};
    QLabel* noDirection = nullptr;
    QLabel* noPosition = nullptr;
};

// The groups' indices in Controls::groups and SwitchGroup.
enum XYZParamPageGroup : int
{
    kXYZGroupRotate = 0,
    kXYZGroupPosition = 1,
    kXYZGroupScale = 2,
    kXYZGroupCentre = 3,
};
