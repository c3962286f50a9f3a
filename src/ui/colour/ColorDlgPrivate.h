#pragma once

// The colour picker's state and child controls (CColorDlg); only the
// picker's own folder includes this.

#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerTarget.h"
#include "ui/colour/RampAnchors.h"

#include <QImage>
#include <QPointer>

#include <array>
#include <map>

class CAnchor;
class CColorQuad;
class CColorSample;
class CGradSample;
class CLumSel;
class CPalElem;
class QGroupBox;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QToolButton;

namespace orvia::ui {

// The colour of an anchor copied with "Copy anchor color".
struct AnchorColourClipboard
{
    uint32_t colour = 0xFFFFFF;
    int32_t alpha = 255;
};

// A ramp copied with "Copy ramp": twelve records (on clear when empty) and
// its drawing case.
struct RampClipboard
{
    AnchorRamp anchors{};
    int32_t drawingCase = kDrawCorners;
};

struct ColorDlgState
{
    // The palette set: the main frame's, or the dialog's own without one.
    ROVUColorGradient* palettes = nullptr;
    ROVUColorGradient ownPalettes;
    bool mainFrameStore = false;
    // Per page: the selected entry (16 none) and each entry's legal mark.
    std::array<int, CColorDlg::kPages> selected{};
    std::array<std::array<bool, ROVUColorGradient::kEntries>, CColorDlg::kPages> legal{};

    CColorPickerTarget target;
    CRampAnchors anchors;
    AnchorColourClipboard anchorClipboard;
    RampClipboard rampClipboard;

    bool modal = false;
    bool checkerMode = false;
    int currentPage = 0;
    bool fillButtonMode = false;
    bool selectionMode = true;
    bool facePage = true;
    bool directColour = false;
    bool pickingUp = false;
    int currentAnchor = 0;
    int contextAnchor = 0;
    DrawingCasesDef drawingCase = kDrawCorners;
    bool solid = false;
    bool attributeMode = false;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool savedChecker = false;
    uint32_t savedColour = 0;
    int32_t hue = 0;
    int32_t saturation = 0;
    int32_t luminance = 0;
    int32_t transparency = 0;
    bool applied = false;
    bool hotColourTest = false;
    bool entryInUse = false;
    bool refreshing = false; // the edits are being written from the members
    bool shownBefore = false;
    QImage rampImage;

    // Controls.
    CColorQuad* quad = nullptr;
    CLumSel* lumBar = nullptr;
    CColorSample* sample = nullptr;
    CGradSample* preview = nullptr;
    QRect quadRect;
    QRect rampRect;
    std::array<CPalElem*, CColorDlg::kSwatches> swatches{};
    std::array<CAnchor*, CRampAnchors::kCount> anchorWindows{};
    std::map<int, QSpinBox*> edits;
    std::map<int, QAbstractButton*> buttons;
    QSlider* slider = nullptr;
    QGroupBox* colourGroup = nullptr;
    QGroupBox* rampGroup = nullptr;
    QGroupBox* paletteGroup = nullptr;
    QToolButton* pageUp = nullptr;
    QToolButton* pageDown = nullptr;
    QToolButton* entryLeft = nullptr;
    QToolButton* entryRight = nullptr;

    ROVUColorGradient& Palettes() { return palettes ? *palettes : ownPalettes; }
    const ROVUColorGradient::Entry* Entry(int entry) const
    {
        return (palettes ? *palettes : ownPalettes).GetEntry(currentPage, entry);
    }
    int& Selected() { return selected[static_cast<size_t>(currentPage)]; }
    bool& Legal(int entry) { return legal[static_cast<size_t>(currentPage)][static_cast<size_t>(entry)]; }
    int32_t Alpha() const { return 255 - (transparency * 255) / 100; }
    uint32_t Colour() const
    {
        return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
    }
};

} // namespace orvia::ui
