#include "ui/dialogs/resolution/UserDefinedResolutionDlg.h"

#include "platform/prompt/PromptService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CUserDefinedResolutionDlg::CUserDefinedResolutionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("User Defined Resolution"));
    m_name = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Name"), m_name);
    layout->addRow(buttons);
}

QString CUserDefinedResolutionDlg::Name() const
{
    return m_name->text();
}

void CUserDefinedResolutionDlg::accept()
{
    if (m_name->text().isEmpty()) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("Name cannot be blank");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return;
    }
    QDialog::accept();
}
