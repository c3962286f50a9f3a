#include "ui/DisplayModesDlg.h"

#include "output/displays/Display.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CDisplayModesDlg::CDisplayModesDlg(orvia::Output::Display& display, QWidget* parent)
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
    connect(buttons, &QDialogButtonBox::accepted, this, &CDisplayModesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDisplayModesDlg::reject);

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

void CDisplayModesDlg::accept()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_indices.size())) {
        m_error->setText(QStringLiteral("Choose a mode."));
        return;
    }
    const int32_t index = m_indices[static_cast<size_t>(row)];
    if (!m_display.TestMode(index)) {
        m_error->setText(QStringLiteral("The display cannot show this mode."));
        return;
    }
    if (!m_display.ChangeMode(index)) {
        m_error->setText(QStringLiteral("The display refused this mode."));
        return;
    }
    QDialog::accept();
}
