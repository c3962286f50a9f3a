#include "ui/dialogs/DlgLeSwap.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

CDlgLeSwap::CDlgLeSwap(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Destination"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int32_t destination = 0; destination < kDestinations; ++destination) {
        auto* button = new QPushButton(QStringLiteral("&%1").arg(destination + 1), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, destination] { Choose(destination); });
        row->addWidget(button);
        m_buttons[static_cast<size_t>(destination)] = button;
    }
    layout->addLayout(row);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgLeSwap::reject);
    layout->addWidget(m_cancel);
}

void CDlgLeSwap::SetEnabled(const std::array<bool, kDestinations>* flags)
{
    if (flags)
        m_enabled = *flags;
    for (int32_t destination = 0; destination < kDestinations; ++destination)
        m_buttons[static_cast<size_t>(destination)]->setEnabled(m_enabled[static_cast<size_t>(destination)]);
}

void CDlgLeSwap::Choose(int32_t destination)
{
    m_choice = destination;
    done(destination);
}

void CDlgLeSwap::reject()
{
    done(kNoChoice);
}

void CDlgLeSwap::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('d')) {
        const int32_t destination = text[0].unicode() - 'a';
        if (m_enabled[static_cast<size_t>(destination)])
            Choose(destination);
    }
    QDialog::keyPressEvent(event);
}
