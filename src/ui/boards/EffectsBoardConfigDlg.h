#pragma once

// CEffectsBoardConfigDlg: the modal advanced settings of an effects board,
// "Setup Rondel Vexo Config": the board's option word (field dominance, the
// transcoding choices and the run-length encoding of fill and key), the
// output's vertical line offset (-128 to 126 lines, always even) and the
// "Reverse FB Assignment" setting. The output mode passes through unchanged.

#include "output/ports/BoardSettingsDialogs.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class CEffectsBoardConfigDlg : public QDialog
{
public:
    // The option word's bits the dialog shows.
    static constexpr uint32_t kInvertedFields = 0x0002;
    static constexpr uint32_t kQuality = 0x0100;
    static constexpr uint32_t kNoFillEncoding = 0x0200;
    static constexpr uint32_t kNoKeyEncoding = 0x0400;
    static constexpr uint32_t kShader = 0x0800;
    static constexpr uint32_t kNoPixelBufferObjects = 0x1000;
    static constexpr int kMinimumOffset = -128;
    static constexpr int kMaximumOffset = 126;

    CEffectsBoardConfigDlg(const orvia::EffectsBoardAdvancedSettings& settings, QWidget* parent);

    // The settings as the controls have them (bits the dialog does not show stay).
    orvia::EffectsBoardAdvancedSettings Settings() const;
    // The offset a spin value gives: made even towards minus infinity (5 -> 4, -5 -> -6).
    static int EvenOffset(int value);

    QSpinBox* OffsetSpin() const { return m_offset; }
    QCheckBox* PboCheck() const { return m_pbo; }
    QCheckBox* QualityCheck() const { return m_quality; }

private:
    orvia::EffectsBoardAdvancedSettings m_settings;
    QRadioButton* m_normal = nullptr;
    QRadioButton* m_inverted = nullptr;
    QCheckBox* m_quality = nullptr;
    QCheckBox* m_pbo = nullptr;
    QCheckBox* m_shader = nullptr;
    QCheckBox* m_fill = nullptr;
    QCheckBox* m_key = nullptr;
    QSpinBox* m_offset = nullptr;
    QCheckBox* m_reverse = nullptr;
    int m_evenOffset = 0;
};
