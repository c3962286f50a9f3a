#include "ui/ComposePassDlg.h"

#include "ui/PlayoutModeSetting.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The longest password the dialog takes: a 26th character cannot be typed.
constexpr int kComposePasswordMaxLength = 25;

QLineEdit* PasswordEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kComposePasswordMaxLength);
    return edit;
}

} // namespace

CComposePassDlg::CComposePassDlg(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setWindowTitle(mode == Mode::Set ? QStringLiteral("Set Compose Password") : QStringLiteral("Playout Mode"));
    auto* form = new QFormLayout;
    if (mode == Mode::Set && orvia::ui::HasPlayoutPassword()) {
        m_current = PasswordEdit(this);
        form->addRow(QStringLiteral("Current password:"), m_current);
    }
    m_password = PasswordEdit(this);
    form->addRow(mode == Mode::Set ? QStringLiteral("New password:") : QStringLiteral("Password:"), m_password);
    if (mode == Mode::Set) {
        m_confirm = PasswordEdit(this);
        form->addRow(QStringLiteral("Confirm password:"), m_confirm);
    }
    m_error = new QLabel(this);
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CComposePassDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
}

QString CComposePassDlg::GetErrorText() const
{
    return m_error->text();
}

void CComposePassDlg::Refuse(const QString& text)
{
    m_error->setText(text);
}

CComposePassDlg::Outcome CComposePassDlg::Take()
{
    m_error->clear();
    if (m_mode == Mode::Check) {
        if (orvia::ui::CheckPlayoutPassword(m_password->text()))
            return Outcome::Matches;
        Refuse(QStringLiteral("Invalid Password"));
        return Outcome::WrongPassword;
    }
    if (m_current && !orvia::ui::CheckPlayoutPassword(m_current->text())) {
        Refuse(QStringLiteral("The current password is not correct"));
        return Outcome::WrongCurrent;
    }
    if (m_password->text() != m_confirm->text()) {
        Refuse(QStringLiteral("The passwords do not match"));
        return Outcome::Mismatch;
    }
    if (m_password->text().isEmpty()) {
        orvia::ui::ClearPlayoutPassword();
        return Outcome::Cleared;
    }
    orvia::ui::StorePlayoutPassword(m_password->text());
    return Outcome::Stored;
}

// Set mode: a refused entry keeps the dialog open with the reason shown.
// Check mode: the dialog closes with what was typed; the caller compares it
// (a wrong password has its own message there).
void CComposePassDlg::accept()
{
    if (m_mode == Mode::Check || Succeeded(Take()))
        QDialog::accept();
}
