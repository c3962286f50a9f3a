#include "ui/export/AviCompressorDialog.h"

#include "platform/prompt/PromptService.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orvia::ui {

CAviCompressorDialog::CAviCompressorDialog(QWidget* parent) : m_parent(parent) {}

CompressorChoice CAviCompressorDialog::ChooseAviCompressor(const std::vector<std::string>& compressors,
                                                          int32_t current)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QStringLiteral("Video Compression"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("&Compressor:"), &dialog));
    auto* list = new QComboBox(&dialog);
    for (const std::string& name : compressors)
        list->addItem(QString::fromStdString(name));
    if (current >= 0 && current < list->count())
        list->setCurrentIndex(current);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    bool accepted = false;
    if (m_answer)
        accepted = m_answer(dialog, *list);
    else if (!prompts.IsSuppressed() && !prompts.IsHeadless())
        accepted = dialog.exec() == QDialog::Accepted;
    CompressorChoice choice;
    choice.accepted = accepted && list->currentIndex() >= 0;
    choice.codec = list->currentIndex();
    return choice;
}

} // namespace orvia::ui
