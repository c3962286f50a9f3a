#pragma once

// CExportCompressionDialogs: the compression dialogs of the export (its
// ICompressionDialogs, installed by the application): "Video Compression"
// for AVI, "QuickTime Compress" (QTCompressDlg) and the standard
// compression dialog (CStandardCompressionDlg) for QuickTime. While prompts
// are suppressed or nobody sees the program (headless) each is cancelled.
// A test may answer a dialog for the operator (the Set...Answer hooks run
// instead of the dialog's own loop).

#include "ui/export/AviCompressorDialog.h"

#include <functional>

namespace orvia::ui {

class CStandardCompressionDlg;
class QTCompressDlg;

class CExportCompressionDialogs : public ICompressionDialogs
{
public:
    explicit CExportCompressionDialogs(QWidget* parent);

    CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current) override;
    QuickTimeCodecChoice ChooseQuickTimeCodec(const std::vector<QuickTimeCodecName>& codecs,
                                              const std::vector<std::string>& qualities, int32_t codec,
                                              int32_t quality) override;
    bool RequestCompressionSettings(const std::vector<QuickTimeCodecName>& codecs,
                                    StandardCompressionSettings& settings) override;

    CAviCompressorDialog& Avi() { return m_avi; }
    void SetQuickTimeCodecAnswer(std::function<bool(QTCompressDlg&)> answer) { m_codecAnswer = std::move(answer); }
    void SetStandardAnswer(std::function<bool(CStandardCompressionDlg&)> answer)
    {
        m_standardAnswer = std::move(answer);
    }

private:
    QWidget* m_parent;
    CAviCompressorDialog m_avi;
    std::function<bool(QTCompressDlg&)> m_codecAnswer;
    std::function<bool(CStandardCompressionDlg&)> m_standardAnswer;
};

} // namespace orvia::ui
