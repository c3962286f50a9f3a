#pragma once

// The surface page's controls and working state (only SurfacePropPage*.cpp
// include this).

#include "gl/TexFilter.h"
#include "ui/properties/SurfacePropPage.h"

#include <QString>

#include <array>

class CFillButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace orvia::ui {
class CSpinEdit;
}

struct CSurfacePropPage::Controls
{
    std::array<QWidget*, kControlCount> widgets{};
    // The packed texture filters of the primitive (integer property 0).
    CTexFilter filter{0u};
    // The target of the last swatch click: 1 diffuse, 2 specular, 3 texture.
    int32_t colourTarget = 0;
    int32_t mipmapMode = 0;
    // The texture names counted as named by the last Texture list rebuild.
    int32_t namedTextures = 0;

    QComboBox* Combo(SurfaceControl id) const;
    QCheckBox* Check(SurfaceControl id) const;
    orvia::ui::CSpinEdit* Spin(SurfaceControl id) const;
    QPushButton* Button(SurfaceControl id) const;
    QLabel* Label(SurfaceControl id) const;
    CFillButton* Swatch(SurfaceControl id) const;
    QSpinBox* Arrows() const;
};

// The spins and their reset buttons by field code.
struct SurfacePageSpin
{
    CSurfacePropPage::SurfaceControl spin;
    CSurfacePropPage::SurfaceControl button; // kControlCount: none
    int32_t code;
    double reset;
    const char* title;
};

extern const SurfacePageSpin kSurfacePageSpins[11];
