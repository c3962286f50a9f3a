#include "ui/WarningAllDialog.h"

#include "platform/registry/RegistryStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

// The buttons' results by message-box type (the low 4 bits).
constexpr std::array<std::array<int32_t, CWarningAllDialog::kButtons>, 6> kWarningAllButtons = {{
    {1, 0, 0}, // OK
    {1, 2, 0}, // OK, Cancel
    {3, 4, 5}, // Abort, Retry, Ignore
    {6, 7, 2}, // Yes, No, Cancel
    {6, 7, 0}, // Yes, No
    {4, 2, 0}, // Retry, Cancel
}};
constexpr int32_t kWarningAllTypeMask = 0xF;
constexpr int32_t kWarningAllOk = 1;

} // namespace

CWarningAllDialog::CWarningAllDialog(QWidget* parent, const QString& text, uint8_t* externalSkip, int32_t type,
                                     CRegistryStore& store, SkipHook skipHook)
    : QDialog(parent), m_externalSkip(externalSkip), m_skipHook(std::move(skipHook))
{
    setWindowTitle(QStringLiteral("Warning"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_link = new QLabel(this);
    m_link->setOpenExternalLinks(true);
    m_link->hide();
    layout->addWidget(m_link);
    m_skipBox = new QCheckBox(QStringLiteral("&Skip Warnings"), this);
    layout->addWidget(m_skipBox);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    for (int32_t i = 0; i < kButtons; ++i) {
        const int32_t result = GetButtonResult(type, i + 1);
        auto* button = new QPushButton(GetButtonLabel(result), this);
        button->setVisible(result != 0);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    const int32_t skip = externalSkip ? *externalSkip
                                      : store.GetProfileInt(QStringLiteral("VNXFNTSaveOptions"),
                                                            QStringLiteral("SkipWarnings"), 0);
    m_skipBox->setChecked(skip != 0);
    if (!externalSkip && m_skipHook)
        m_skipHook(skip);
    connect(m_skipBox, &QCheckBox::clicked, this, [this] { OnSkipClicked(); });
}

int32_t CWarningAllDialog::GetButtonResult(int32_t type, int32_t button)
{
    const int32_t kind = type & kWarningAllTypeMask;
    if (kind < 0 || kind >= static_cast<int32_t>(kWarningAllButtons.size()) || button < 1 || button > kButtons)
        return 0;
    return kWarningAllButtons[static_cast<std::size_t>(kind)][static_cast<std::size_t>(button - 1)];
}

QString CWarningAllDialog::GetButtonLabel(int32_t result)
{
    switch (result) {
    case 1: return QStringLiteral("&OK");
    case 2: return QStringLiteral("&Cancel");
    case 3: return QStringLiteral("&Abort");
    case 4: return QStringLiteral("&Retry");
    case 5: return QStringLiteral("&Ignore");
    case 6: return QStringLiteral("&Yes");
    case 7: return QStringLiteral("&No");
    default: return {};
    }
}

void CWarningAllDialog::SetHyperlink(const QString& label, const QString& target)
{
    if (target.isEmpty()) {
        m_link->hide();
        return;
    }
    const QString shown = label.isEmpty() ? target : label;
    m_link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
    m_link->show();
}

void CWarningAllDialog::SetCheckLabel(const QString& text)
{
    m_skipBox->setText(text);
}

bool CWarningAllDialog::IsSkipChecked() const
{
    return m_skipBox->isChecked();
}

QPushButton* CWarningAllDialog::Button(int32_t button) const
{
    if (button < 1 || button > kButtons)
        return nullptr;
    return m_buttons[static_cast<std::size_t>(button - 1)];
}

void CWarningAllDialog::OnSkipClicked()
{
    const uint8_t skip = m_skipBox->isChecked() ? 1 : 0;
    if (m_externalSkip)
        *m_externalSkip = skip;
    else if (m_skipHook)
        m_skipHook(skip);
}

} // namespace orvia::ui
