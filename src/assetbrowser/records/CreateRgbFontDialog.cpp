#include "assetbrowser/records/CreateRgbFontDialog.h"

#include "assetbrowser/records/RecordFields.h"
#include "platform/prompt/PromptService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

CCreateRGBFontDialog::CCreateRGBFontDialog(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_hotKey(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Create RGB Font"));
    m_hotKey->addItems(FontHotKeyChoices());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Hot Key:"), m_hotKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CCreateRGBFontDialog::accept()
{
    m_chosenName = m_name->text().trimmed();
    m_chosenHotKey = m_hotKey->currentText();
    if (m_chosenName.isEmpty()) {
        PromptRequest request;
        request.text = QStringLiteral("Please specify a name for this font");
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return;
    }
    QDialog::accept();
}

} // namespace orvia::assetbrowser
