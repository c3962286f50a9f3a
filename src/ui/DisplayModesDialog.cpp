#include "ui/DisplayModesDialog.h"

#include "output/displays/Display.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CDisplayModesDialog::CDisplayModesDialog(orvia::Output::Display& display, QWidget* parent)
    : QDialog(parent), m_display(display)
{
    setWindowTitle(QStringLiteral("Display Modes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(display.GetDisplayName() + " (" + display.GetShortName() + ")"),
                                 this));
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    m_error = new QLabel(this);
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDisplayModesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDisplayModesDialog::reject);

    int32_t current = 0;
    const bool hasCurrent = display.GetCurrentModeIndex(&current);
    for (const auto& [key, record] : display.GetModes()) {
        if (!record->IsEnabled() || record->GetIndex() == orvia::Output::Display::kCurrentIndex)
            continue;
        m_list->addItem(QString::fromLatin1(record->GetName()));
        m_indices.push_back(record->GetIndex());
        if (hasCurrent && record->GetIndex() == current)
            m_list->setCurrentRow(m_list->count() - 1);
    }
}

void CDisplayModesDialog::accept()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_indices.size())) {
        m_error->setText(QStringLiteral("Choose a mode."));
        return;
    }
    if (!m_display.ChangeMode(m_indices[static_cast<size_t>(row)])) {
        m_error->setText(QStringLiteral("The display refused this mode."));
        return;
    }
    QDialog::accept();
}

bool CDisplayModesDialogs::Run(orvia::Output::Display& display, void* parent)
{
    if (orvia::PromptService::Instance().IsHeadless() || orvia::PromptService::Instance().IsSuppressed()) {
        CLogger::Instance().Log(3, "FB", "Display Modes of %s not shown: the program runs without a screen",
                                display.GetDeviceName().c_str());
        return false;
    }
    CDisplayModesDialog dialog(display, static_cast<QWidget*>(parent));
    return dialog.exec() == QDialog::Accepted;
}
