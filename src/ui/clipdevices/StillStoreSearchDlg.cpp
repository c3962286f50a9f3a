#include "ui/clipdevices/StillStoreSearchDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The earliest day a still can carry: the start of C time, local.
QDate FirstSearchDay()
{
    return QDate(1970, 1, 1);
}

std::optional<std::string> StillSearchText(const QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

} // namespace

CStillStoreSearchDlg::CStillStoreSearchDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Search By:"));
    m_author = new QLineEdit(this);
    m_title = new QLineEdit(this);
    m_category = new QLineEdit(this);
    m_dateBox = new QCheckBox(QStringLiteral("&Date:"), this);
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_date->setCalendarPopup(true);
    m_date->setDateRange(FirstSearchDay(), QDate::currentDate());
    m_date->setDate(QDate::currentDate());
    m_date->setEnabled(false);
    connect(m_dateBox, &QCheckBox::toggled, m_date, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Author:"), m_author);
    form->addRow(QStringLiteral("&Title:"), m_title);
    form->addRow(QStringLiteral("&Category:"), m_category);
    form->addRow(m_dateBox, m_date);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* clear = buttons->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CStillStoreSearchDlg::LoadFilter(const orvia::stillstore::StillFilter& filter)
{
    m_title->setText(filter.title ? QString::fromStdString(*filter.title) : QString());
    m_author->setText(filter.owner ? QString::fromStdString(*filter.owner) : QString());
    m_category->setText(filter.category ? QString::fromStdString(*filter.category) : QString());
    const bool dated = filter.date > 0;
    m_dateBox->setChecked(dated);
    if (dated)
        m_date->setDate(QDateTime::fromSecsSinceEpoch(filter.date).date());
}

orvia::stillstore::StillFilter CStillStoreSearchDlg::MakeFilter() const
{
    orvia::stillstore::StillFilter filter;
    filter.kind = 2;
    filter.title = StillSearchText(m_title);
    filter.owner = StillSearchText(m_author);
    filter.category = StillSearchText(m_category);
    filter.date = m_dateBox->isChecked() ? QDateTime(m_date->date(), QTime(0, 0)).toSecsSinceEpoch() : 0;
    return filter;
}

void CStillStoreSearchDlg::OnClear()
{
    m_author->clear();
    m_title->clear();
    m_category->clear();
    m_dateBox->setChecked(false);
    m_date->setDate(QDate::currentDate());
}

bool CStillStoreSearchDlg::EditFilter(QWidget* parent, orvia::stillstore::StillFilter* filter)
{
    CStillStoreSearchDlg dialog(parent);
    dialog.LoadFilter(*filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *filter = dialog.MakeFilter();
    return true;
}
