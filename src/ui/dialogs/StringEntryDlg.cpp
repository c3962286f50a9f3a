#include "ui/dialogs/StringEntryDlg.h"

#include "core/strings/StringConversions.h"
#include "platform/prompt/PromptService.h"
#include "scene/ports/StringEntryDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const char* const kStringEntryTitle = "Enter String";
const char* const kStringEntryEditName = "1061";
const char* const kStringEntryTooLongFormat = "Please enter no more than %1 characters.";

} // namespace

CStringEntryDlg::CStringEntryDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kStringEntryTitle));
    setWindowTitle(QString::fromLatin1(kStringEntryTitle));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::fromLatin1(kStringEntryEditName));
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStringEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStringEntryDlg::reject);
    layout->addWidget(buttons);
}

void CStringEntryDlg::OnInitDialog()
{
    m_initialised = true;
    if (m_wide.isEmpty() && !m_narrow.empty())
        m_wide = ::AnsiToWide(m_narrow);
    else if (m_narrow.empty() && !m_wide.isEmpty())
        m_narrow = ::WideToAnsi(m_wide);
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    m_edit->setText(m_wide);
    m_edit->selectAll();
}

void CStringEntryDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CStringEntryDlg::accept()
{
    const QString text = m_edit->text();
    if (m_maxLength != kNoMaximum && text.size() > m_maxLength) {
        orvia::PromptRequest request;
        request.text = QString::fromLatin1(kStringEntryTooLongFormat).arg(m_maxLength);
        request.icon = orvia::PromptIcon::Warning;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_wide = text;
    m_narrow = ::WideToAnsi(m_wide);
    QDialog::accept();
}

namespace {

class StringEntryService : public orvia::IStringEntryDialog
{
public:
    explicit StringEntryService(QWidget* parent) : m_parent(parent) {}

    bool Ask(const QString& prompt, int maxLength, QString* text) override;

private:
    QPointer<QWidget> m_parent;
};

bool StringEntryService::Ask(const QString& prompt, int maxLength, QString* text)
{
    if (!text)
        return false;
    CStringEntryDlg dialog(m_parent);
    dialog.SetWideText(*text);
    dialog.SetCaption(prompt);
    dialog.SetMaxLength(maxLength);
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.WideText();
    return true;
}

} // namespace

std::unique_ptr<orvia::IStringEntryDialog> MakeStringEntryService(QWidget* parent)
{
    return std::make_unique<StringEntryService>(parent);
}
