#pragma once

// The squeezeback dialog's controls (DialogLESqueezeBack folder only).

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;
class QWidget;

namespace orvia::ui {

// A numeric edit and the record word it shows.
struct SqueezeBackField
{
    QLineEdit* edit = nullptr;
    int32_t SqueezeSettings::*member = nullptr;
};

struct SqueezeBackVideo
{
    std::array<SqueezeBackField, 13> fields{};  // start X Y W H, end X Y W H, clip L T B R, frames
    QCheckBox* ease = nullptr;
    QCheckBox* on = nullptr;
    QButtonGroup* fade = nullptr;
    QSlider* slider = nullptr;
    QLabel* position = nullptr;
    QPushButton* in = nullptr;
    QPushButton* out = nullptr;
    std::array<QRadioButton*, 3> fadeRadios{};
};

struct SqueezeBackForm
{
    QTabBar* tabs = nullptr;
    SqueezeBackVideo a, b;
    QCheckBox* interpolate = nullptr;
    QButtonGroup* layer = nullptr;
    QCheckBox* background = nullptr;
    QCheckBox* graphicPlane = nullptr;
    QCheckBox* graphicOnTop = nullptr;
    QCheckBox* dissolve = nullptr;
    QButtonGroup* slots = nullptr;
    std::array<std::array<QCheckBox*, kSqueezeBoards>, kSqueezeSlots> active{};
    std::array<QLineEdit*, kSqueezeSlots> gpiIn{}, gpiOut{}, names{};
    std::array<QLabel*, kSqueezeSlots> messages{};
    std::array<QLabel*, kSqueezeSlots> slotLights{};
    QLabel* inLight = nullptr;
    QLabel* outLight = nullptr;
    QLabel* primaryLight = nullptr;
    QLineEdit* message = nullptr;
    QCheckBox* quickTool = nullptr;
    QLabel* copyStatus = nullptr;
    QLabel* version = nullptr;
    QPushButton* pasteAb = nullptr;
    QPushButton* pasteStart = nullptr;
    QPushButton* pasteEnd = nullptr;
    bool building = false;
};

} // namespace orvia::ui
