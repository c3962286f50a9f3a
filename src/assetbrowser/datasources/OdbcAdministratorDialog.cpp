#include "assetbrowser/datasources/OdbcAdministratorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

QTreeWidget* AdministeredSourceList()
{
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Driver")});
    return list;
}

} // namespace

bool ParseOdbcAttributeLines(const QString& text, OdbcIniAttributes* attributes, QString* badLine)
{
    attributes->clear();
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals <= 0) {
            *badLine = trimmed;
            return false;
        }
        attributes->emplace_back(trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
    }
    return true;
}

COdbcAdministratorDialog::COdbcAdministratorDialog(const DataSourceDialogHooks& hooks, QWidget* parent)
    : QDialog(parent), m_hooks(hooks)
{
    setWindowTitle(QStringLiteral("ODBC Data Source Administrator"));
    m_tabs = new QTabWidget;
    m_user = AdministeredSourceList();
    m_system = AdministeredSourceList();
    m_tabs->addTab(m_user, QStringLiteral("User DSN"));
    m_tabs->addTab(m_system, QStringLiteral("System DSN"));
    m_add = new QPushButton(QStringLiteral("&Add..."));
    m_remove = new QPushButton(QStringLiteral("&Remove"));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] { AddSource(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_editor = new QDialog(this);
    m_editor->setWindowTitle(QStringLiteral("New Data Source"));
    m_newName = new QLineEdit;
    m_newDriver = new QComboBox;
    for (const QString& driver : COdbcIniSources::Drivers())
        m_newDriver->addItem(driver);
    m_newAttributes = new QPlainTextEdit;
    auto* editorButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(m_editor);
    form->addRow(QStringLiteral("&Name:"), m_newName);
    form->addRow(QStringLiteral("&Driver:"), m_newDriver);
    form->addRow(QStringLiteral("&Attributes:"), m_newAttributes);
    form->addRow(editorButtons);
    connect(editorButtons, &QDialogButtonBox::accepted, m_editor, &QDialog::accept);
    connect(editorButtons, &QDialogButtonBox::rejected, m_editor, &QDialog::reject);
    Refresh();
}

QTreeWidget* COdbcAdministratorDialog::SourceList(OdbcIniScope scope) const
{
    return scope == OdbcIniScope::User ? m_user : m_system;
}

OdbcIniScope COdbcAdministratorDialog::CurrentScope() const
{
    return m_tabs->currentIndex() == 1 ? OdbcIniScope::System : OdbcIniScope::User;
}

void COdbcAdministratorDialog::Refresh()
{
    for (const OdbcIniScope scope : {OdbcIniScope::User, OdbcIniScope::System}) {
        QTreeWidget* list = SourceList(scope);
        list->clear();
        for (const OdbcIniSource& source : COdbcIniSources::List(scope))
            new QTreeWidgetItem(list, {source.name, source.driver});
        if (list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
    }
}

void COdbcAdministratorDialog::AddSource()
{
    if (m_hooks.Run(*m_editor) != QDialog::Accepted)
        return;
    OdbcIniAttributes attributes;
    QString bad;
    if (!ParseOdbcAttributeLines(m_newAttributes->toPlainText(), &attributes, &bad)) {
        m_hooks.Show(QStringLiteral("\"%1\" is not name=value").arg(bad), true);
        return;
    }
    QString error;
    if (!COdbcIniSources::Add(CurrentScope(), m_newName->text().trimmed(), m_newDriver->currentText(), attributes,
                              &error)) {
        m_hooks.Show(QStringLiteral("Cannot configure data source!\n%1").arg(error), true);
        return;
    }
    m_newName->clear();
    m_newAttributes->clear();
    Refresh();
}

void COdbcAdministratorDialog::RemoveSelected()
{
    const OdbcIniScope scope = CurrentScope();
    const QList<QTreeWidgetItem*> selected = SourceList(scope)->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.constFirst()->text(0);
    PromptRequest question;
    question.text = QStringLiteral("Delete Data Source \"%1\" ?").arg(name);
    question.caption = QStringLiteral("Confirm Delete");
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Warning;
    question.defaultAnswer = IDNO;
    if (m_hooks.Ask(question) != IDYES)
        return;
    QString error;
    if (!COdbcIniSources::Remove(scope, name, &error))
        m_hooks.Show(QStringLiteral("Cannot delete data source!\n%1").arg(error), true);
    Refresh();
}

} // namespace orvia::assetbrowser
