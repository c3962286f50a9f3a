#include "ui/dialogs/ProgressDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kProgressFull = 100;

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(QStringLiteral("Working..."), this);
    m_text->setObjectName(QStringLiteral("2269"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("2268"));
    m_bar->setRange(0, kProgressFull);
    m_bar->setValue(0);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("1504"));
    connect(cancel, &QPushButton::clicked, this, &CProgressDlg::reject);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void CProgressDlg::SetProgress(const QString* text, int percent)
{
    if (percent >= 0)
        m_bar->setValue(std::min(percent, kProgressFull));
    if (text)
        m_text->setText(*text);
    if (m_pumpMessages)
        QCoreApplication::processEvents();
}

int CProgressDlg::Percent() const
{
    return m_bar->value();
}

QString CProgressDlg::Text() const
{
    return m_text->text();
}

void CProgressDlg::reject()
{
    m_cancelled = true;
}
