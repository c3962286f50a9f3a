#pragma once

// CStandardCompressionDlg: "Compression Settings", the standard compression
// dialog of a QuickTime export: the compression type (the offered codecs),
// the quality on a slider from "Least" to "Best" (0 to 1024, its quality
// name beside it) and the frames per second the movie is written at
// (shown, not edited: the canvas gives them). OK and Cancel.

#include "media/ports/CompressionDialogs.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QSlider;

namespace orvia::ui {

class CStandardCompressionDlg : public QDialog
{
public:
    CStandardCompressionDlg(std::vector<QuickTimeCodecName> codecs, const StandardCompressionSettings& settings,
                            QWidget* parent);

    // The choice as the boxes hold it now.
    StandardCompressionSettings Settings() const;
    QComboBox* TypeBox() const { return m_typeBox; }
    QSlider* QualitySlider() const { return m_quality; }
    // The label beside the slider, named "qualityName".

private:
    void ShowQualityName(int value);

    std::vector<QuickTimeCodecName> m_codecs;
    StandardCompressionSettings m_settings;
    QComboBox* m_typeBox = nullptr;
    QSlider* m_quality = nullptr;
    QLabel* m_qualityName = nullptr;
};

} // namespace orvia::ui
