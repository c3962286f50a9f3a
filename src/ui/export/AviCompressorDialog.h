#pragma once

// CAviCompressorDialog: the "Video Compression" chooser of an interactive AVI
// export: the compressors in a drop-down list, OK and Cancel. The export
// reaches it through its compression dialogs (CExportCompressionDialogs);
// while prompts are suppressed or nobody sees the program (headless) it is
// cancelled, as the program's other unattended dialogs are.

#include "media/ports/CompressionDialogs.h"

#include <functional>

class QComboBox;
class QDialog;
class QWidget;

namespace orvia::ui {

class CAviCompressorDialog
{
public:
    explicit CAviCompressorDialog(QWidget* parent);

    CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current);
    // Runs instead of the dialog's own loop (tests: answers for the operator).
    void SetAnswer(std::function<bool(QDialog&, QComboBox&)> answer) { m_answer = std::move(answer); }

private:
    QWidget* m_parent;
    std::function<bool(QDialog&, QComboBox&)> m_answer;
};

} // namespace orvia::ui
