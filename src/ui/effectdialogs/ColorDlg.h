#pragma once

// CColorDlg: the colour picker of the effect dialogs, run modally. It edits
// either one colour with its transparency (0 opaque .. 255 clear) or a
// gradient of four corner colours, each with its alpha (0 clear .. 255
// opaque), in the order top-left, bottom-left, bottom-right, top-right.
// Colours are 0x00BBGGRR. "Single Color" switches between the two; each
// colour swatch asks the system's colour chooser (or the one given).
//
// OK hands the edited colours back; Cancel leaves them as they were.
// User-interface thread only.

#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QSpinBox;

class CColorDlg : public QDialog
{
public:
    static constexpr const char* kTitle = "Color";
    static constexpr int kCorners = 4;
    static constexpr int32_t kByteMaximum = 255;

    struct Colours
    {
        bool single = true;
        std::array<uint32_t, kCorners> gradient{};
        std::array<int32_t, kCorners> alphas{};
        uint32_t singleColour = 0;
        int32_t transparency = 0;
    };

    explicit CColorDlg(QWidget* parent = nullptr);

    void SetColours(const Colours& colours);
    Colours GetColours() const;
    // Every swatch asks `chooser` instead of the system's chooser.
    void SetChooser(const CColourSwatch::Chooser& chooser);

    // Runs the picker on `colours` (by `runner`, or exec()); true, with the
    // colours taken, after OK.
    static bool Pick(QWidget* parent, Colours& colours, const orvia::ui::DialogRunner& runner = {});

    QCheckBox* SingleBox() const { return m_single; }
    CColourSwatch* SingleSwatch() const { return m_singleSwatch; }
    QSpinBox* TransparencyField() const { return m_transparency; }
    CColourSwatch* CornerSwatch(int corner) const { return m_corners[static_cast<size_t>(corner)]; }
    QSpinBox* AlphaField(int corner) const { return m_alphas[static_cast<size_t>(corner)]; }

private:
    void Build();
    void ShowMode();

    QCheckBox* m_single = nullptr;
    CColourSwatch* m_singleSwatch = nullptr;
    QSpinBox* m_transparency = nullptr;
    std::array<CColourSwatch*, kCorners> m_corners{};
    std::array<QSpinBox*, kCorners> m_alphas{};
};
