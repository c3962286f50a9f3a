#include "assetbrowser/search/MoveToMessageDialog.h"

#include "platform/prompt/PromptService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

constexpr int kMoveToMostDigits = 9;

} // namespace

CMoveToMessageDialog::CMoveToMessageDialog(QWidget* parent, MessageExists exists)
    : QDialog(parent), m_exists(std::move(exists))
{
    setWindowTitle(QStringLiteral("Go To Message"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Message Number"), this));
    m_edit = new QLineEdit(this);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Go To"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int32_t CMoveToMessageDialog::LeadingMessageNumber(const QString& text)
{
    int32_t value = 0;
    int digits = 0;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    for (; at < text.size() && text[at].isDigit() && digits < kMoveToMostDigits; ++at, ++digits)
        value = value * 10 + text[at].digitValue();
    return value;
}

void CMoveToMessageDialog::accept()
{
    m_number = LeadingMessageNumber(m_edit->text());
    if (!m_exists || !m_exists(m_number)) {
        PromptRequest request;
        request.text = QStringLiteral("Message %1 cannot be found in the database").arg(m_number);
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return;
    }
    QDialog::accept();
}

} // namespace orvia::assetbrowser
