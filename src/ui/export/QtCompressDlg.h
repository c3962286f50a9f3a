#pragma once

// QTCompressDlg: "QuickTime Compress", the simple codec chooser of a
// QuickTime export: "&Compressor" over the codec names (each with its codec
// type as item data) and "Compress &Quality" over the six quality names,
// OK and Cancel. The codec box starts on the stored index, or on the
// Animation codec ('rle ') when none is stored; the quality box on the
// stored index ("Normal Quality" at first). A change in either box is kept
// at once. The codec box shows at most 9 names when dropped down, the
// quality box 6.

#include "media/ports/CompressionDialogs.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;

namespace orvia::ui {

class QTCompressDlg : public QDialog
{
public:
    static constexpr int kCodecBoxId = 1103;
    static constexpr int kQualityBoxId = 1130;
    static constexpr int kCodecRows = 9;
    static constexpr int kQualityRows = 6;

    QTCompressDlg(std::vector<QuickTimeCodecName> codecs, std::vector<std::string> qualities, QWidget* parent);

    void SetCodecIndex(int32_t index) { m_codecIndex = index; }
    void SetQualityIndex(int32_t index) { m_qualityIndex = index; }
    int32_t GetCodecIndex() const { return m_codecIndex; }
    int32_t GetQualityIndex() const { return m_qualityIndex; }
    // Fills and selects the boxes (before the dialog shows).
    void InitDialog();

    QComboBox* CodecBox() const { return m_codecBox; }
    QComboBox* QualityBox() const { return m_qualityBox; }

private:
    std::vector<QuickTimeCodecName> m_codecs;
    std::vector<std::string> m_qualities;
    int32_t m_codecIndex = -1;
    int32_t m_qualityIndex = 2;
    QComboBox* m_codecBox = nullptr;
    QComboBox* m_qualityBox = nullptr;
};

} // namespace orvia::ui
