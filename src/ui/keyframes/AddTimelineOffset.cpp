#include "ui/keyframes/AddTimelineOffset.h"

#include "document/keyframes/MultiKeyframes.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace orvia::ui {

AddTimelineOffset::AddTimelineOffset(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Paste Attributes"));
    auto* layout = new QFormLayout(this);
    m_offset = new QLineEdit(QStringLiteral("0"), this);
    layout->addRow(QStringLiteral("&Offset:"), m_offset);
    m_extend = new QCheckBox(QStringLiteral("&Extend End Time"), this);
    m_keepRelative = new QCheckBox(QStringLiteral("&Keep Relative Position"), this);
    m_maintainStart = new QCheckBox(QStringLiteral("&Maintain Current Start"), this);
    m_extend->setChecked(true);
    m_keepRelative->setChecked(true);
    for (QCheckBox* box : {m_extend, m_keepRelative, m_maintainStart})
        layout->addRow(box);
    connect(m_maintainStart, &QCheckBox::toggled, this, [this](bool on) { m_offset->setEnabled(!on); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void AddTimelineOffset::OnOK()
{
    bool number = false;
    const uint32_t offset = m_offset->text().trimmed().toUInt(&number);
    if (!number || offset > keyframes::kPasteMaxOffset) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
            QStringLiteral("Please enter an integer between 0 and %1.").arg(keyframes::kPasteMaxOffset),
            MB_OK | MB_ICONEXCLAMATION));
        m_offset->setFocus();
        return;
    }
    m_result = keyframes::PasteOptionsWord(offset, m_extend->isChecked(), m_keepRelative->isChecked(),
                                           m_maintainStart->isChecked());
    accept();
}

} // namespace orvia::ui
