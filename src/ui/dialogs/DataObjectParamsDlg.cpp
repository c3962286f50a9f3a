#include "ui/dialogs/DataObjectParamsDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr int kParamsKeyColumn = 0;
constexpr int kParamsValueColumn = 1;

QTableWidget* MakeParamsTable(const CDataObjectParamsDlg::Entries& entries, QWidget* parent)
{
    auto* table = new QTableWidget(static_cast<int>(entries.size()), 2, parent);
    table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        table->setItem(row, kParamsKeyColumn, new QTableWidgetItem(entries[static_cast<size_t>(row)].first));
        table->setItem(row, kParamsValueColumn, new QTableWidgetItem(entries[static_cast<size_t>(row)].second));
    }
    return table;
}

QString ParamsCellText(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

CDataObjectParamsDlg::Entries ParamsTableEntries(const QTableWidget& table)
{
    CDataObjectParamsDlg::Entries entries;
    for (int row = 0; row < table.rowCount(); ++row) {
        QString key = ParamsCellText(table, row, kParamsKeyColumn).trimmed();
        QString value = ParamsCellText(table, row, kParamsValueColumn);
        if (key.isEmpty() && value.isEmpty())
            continue;
        entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

// Empty when every key is given once, else what is wrong.
QString ParamsTableProblem(const QTableWidget& table, const QString& name)
{
    QSet<QString> seen;
    for (const auto& [key, value] : ParamsTableEntries(table)) {
        if (key.isEmpty())
            return QStringLiteral("A %1 parameter has a value but no key.").arg(name);
        if (seen.contains(key))
            return QStringLiteral("The %1 parameter \"%2\" is given twice.").arg(name, key);
        seen.insert(key);
    }
    return {};
}

// The table with its Add and Remove buttons.
QWidget* ParamsPage(QTableWidget* table, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add"), page);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), page);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    QObject::connect(add, &QPushButton::clicked, table, [table] {
        table->insertRow(table->rowCount());
        table->setCurrentCell(table->rowCount() - 1, kParamsKeyColumn);
    });
    QObject::connect(remove, &QPushButton::clicked, table, [table] {
        if (table->currentRow() >= 0)
            table->removeRow(table->currentRow());
    });
    return page;
}

} // namespace

CDataObjectParamsDlg::CDataObjectParamsDlg(const Entries& message, const Entries& application, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data Object Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    m_message = MakeParamsTable(message, this);
    m_application = MakeParamsTable(application, this);
    tabs->addTab(ParamsPage(m_message, tabs), QStringLiteral("Message"));
    tabs->addTab(ParamsPage(m_application, tabs), QStringLiteral("Application"));
    layout->addWidget(tabs);
    m_problem = new QLabel(this);
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CDataObjectParamsDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDataObjectParamsDlg::reject);
    layout->addWidget(box);
}

CDataObjectParamsDlg::Entries CDataObjectParamsDlg::MessageEntries() const
{
    return ParamsTableEntries(*m_message);
}

CDataObjectParamsDlg::Entries CDataObjectParamsDlg::ApplicationEntries() const
{
    return ParamsTableEntries(*m_application);
}

QString CDataObjectParamsDlg::Problem() const
{
    return m_problem->text();
}

void CDataObjectParamsDlg::accept()
{
    QString problem = ParamsTableProblem(*m_message, QStringLiteral("message"));
    if (problem.isEmpty())
        problem = ParamsTableProblem(*m_application, QStringLiteral("application"));
    m_problem->setText(problem);
    if (problem.isEmpty())
        QDialog::accept();
}

} // namespace orvia::ui
