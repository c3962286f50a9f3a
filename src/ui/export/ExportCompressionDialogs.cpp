#include "ui/export/ExportCompressionDialogs.h"

#include "platform/prompt/PromptService.h"
#include "ui/export/QtCompressDlg.h"
#include "ui/export/StandardCompressionDlg.h"

namespace orvia::ui {

namespace {

bool ShowCompressionDialog(QDialog& dialog)
{
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsSuppressed() || prompts.IsHeadless())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CExportCompressionDialogs::CExportCompressionDialogs(QWidget* parent) : m_parent(parent), m_avi(parent) {}

CompressorChoice CExportCompressionDialogs::ChooseAviCompressor(const std::vector<std::string>& compressors,
                                                                int32_t current)
{
    return m_avi.ChooseAviCompressor(compressors, current);
}

QuickTimeCodecChoice CExportCompressionDialogs::ChooseQuickTimeCodec(const std::vector<QuickTimeCodecName>& codecs,
                                                                     const std::vector<std::string>& qualities,
                                                                     int32_t codec, int32_t quality)
{
    QTCompressDlg dialog(codecs, qualities, m_parent);
    dialog.SetCodecIndex(codec);
    dialog.SetQualityIndex(quality);
    dialog.InitDialog();
    const bool accepted = m_codecAnswer ? m_codecAnswer(dialog) : ShowCompressionDialog(dialog);
    QuickTimeCodecChoice choice;
    choice.accepted = accepted && dialog.GetCodecIndex() >= 0;
    choice.codec = dialog.GetCodecIndex();
    choice.quality = dialog.GetQualityIndex();
    return choice;
}

bool CExportCompressionDialogs::RequestCompressionSettings(const std::vector<QuickTimeCodecName>& codecs,
                                                           StandardCompressionSettings& settings)
{
    CStandardCompressionDlg dialog(codecs, settings, m_parent);
    const bool accepted = m_standardAnswer ? m_standardAnswer(dialog) : ShowCompressionDialog(dialog);
    if (accepted)
        settings = dialog.Settings();
    return accepted;
}

} // namespace orvia::ui
