#include "ui/DataSourceDialog.h"

#include "objects2d/data/SqlRecordReader.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdlib>

namespace orvia::ui {

namespace {

// The longest odbc.ini read for its names.
constexpr qint64 kMostIniBytes = 1024 * 1024;

QString EnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QString ReadIniText(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(kMostIniBytes));
}

DataSourceConfig::Kind KindOfItem(int item)
{
    switch (item) {
    case CDataSourceDialog::kXmlItem: return DataSourceConfig::Kind::Xml;
    case CDataSourceDialog::kOdbcItem: return DataSourceConfig::Kind::Odbc;
    default: return DataSourceConfig::Kind::Csv;
    }
}

int ItemOfKind(DataSourceConfig::Kind kind)
{
    switch (kind) {
    case DataSourceConfig::Kind::Xml: return CDataSourceDialog::kXmlItem;
    case DataSourceConfig::Kind::Odbc: return CDataSourceDialog::kOdbcItem;
    default: return CDataSourceDialog::kCsvItem;
    }
}

} // namespace

CDataSourceDialog::CDataSourceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data Source"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->addItems({QStringLiteral("CSV"), QStringLiteral("XML"), QStringLiteral("ODBC")});
    form->addRow(QStringLiteral("Source"), m_kind);
    auto* sourceRow = new QHBoxLayout;
    m_source = new QComboBox(this);
    m_source->setEditable(true);
    m_source->setMinimumContentsLength(40);
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(m_browse);
    m_sourceLabel = new QLabel(this);
    form->addRow(m_sourceLabel, sourceRow);
    m_item = new QLineEdit(this);
    m_itemLabel = new QLabel(this);
    form->addRow(m_itemLabel, m_item);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CDataSourceDialog::OnKindChanged);
    connect(m_browse, &QPushButton::clicked, this, &CDataSourceDialog::OnBrowse);
    connect(m_source, &QComboBox::editTextChanged, this, &CDataSourceDialog::UpdateOk);
    connect(m_item, &QLineEdit::textChanged, this, &CDataSourceDialog::UpdateOk);
    Show(DataSourceConfig{});
}

void CDataSourceDialog::Show(const DataSourceConfig& config)
{
    m_shown = config;
    {
        const QSignalBlocker quiet(m_kind);
        m_kind->setCurrentIndex(ItemOfKind(config.kind));
    }
    OnKindChanged();
    const bool odbc = config.kind == DataSourceConfig::Kind::Odbc;
    m_source->setEditText(odbc ? config.dsn : config.file);
    m_item->setText(odbc ? config.table : config.record);
    UpdateOk();
}

DataSourceConfig CDataSourceDialog::Choice() const
{
    DataSourceConfig choice = m_shown;
    const DataSourceConfig::Kind kind = KindOfItem(m_kind->currentIndex());
    if (kind != m_shown.kind) {
        // Another kind of source: nothing of the old one carries over.
        choice = DataSourceConfig{};
        choice.name = m_shown.name;
    }
    choice.kind = kind;
    const QString source = m_source->currentText().trimmed();
    const QString item = m_item->text().trimmed();
    if (kind == DataSourceConfig::Kind::Odbc) {
        choice.dsn = source;
        choice.table = item;
        choice.file.clear();
        choice.record.clear();
    } else {
        choice.file = source;
        choice.record = kind == DataSourceConfig::Kind::Xml ? item : QString();
        choice.dsn.clear();
        choice.table.clear();
    }
    return choice;
}

bool CDataSourceDialog::IsComplete() const
{
    const DataSourceConfig choice = Choice();
    if (choice.kind == DataSourceConfig::Kind::Odbc)
        return SqlRecordReader::IsPlainDataSourceName(choice.dsn) && !choice.table.isEmpty();
    return !choice.file.isEmpty();
}

void CDataSourceDialog::OnKindChanged()
{
    const bool odbc = m_kind->currentIndex() == kOdbcItem;
    const QString text = m_source->currentText();
    {
        const QSignalBlocker quiet(m_source);
        m_source->clear();
        if (odbc)
            m_source->addItems(OdbcDataSourceNames());
        m_source->setEditText(text);
    }
    m_sourceLabel->setText(odbc ? QStringLiteral("Data source name") : QStringLiteral("File"));
    m_browse->setVisible(!odbc);
    m_itemLabel->setText(odbc ? QStringLiteral("Table") : QStringLiteral("Record element"));
    m_item->setEnabled(m_kind->currentIndex() != kCsvItem);
    UpdateOk();
}

void CDataSourceDialog::OnBrowse()
{
    const bool xml = m_kind->currentIndex() == kXmlItem;
    QFileDialog dialog(this, QStringLiteral("Data File"), QFileInfo(m_source->currentText()).absolutePath(),
                       xml ? QStringLiteral("XML files (*.xml);;All files (*)")
                           : QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_source->setEditText(dialog.selectedFiles().front());
}

void CDataSourceDialog::UpdateOk()
{
    m_ok->setEnabled(IsComplete());
}

QStringList CDataSourceDialog::SectionNames(const QString& iniText)
{
    QStringList names;
    for (QString line : iniText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.size() < 3 || !line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
            continue;
        const QString name = line.mid(1, line.size() - 2).trimmed();
        if (name.isEmpty() || name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) == 0)
            continue;
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList CDataSourceDialog::OdbcDataSourceNames()
{
    QString user = EnvironmentPath("ODBCINI");
    if (user.isEmpty())
        user = QDir::homePath() + QStringLiteral("/.odbc.ini");
    const QString systemFolder = EnvironmentPath("ODBCSYSINI");
    const QString system =
        systemFolder.isEmpty() ? QStringLiteral("/etc/odbc.ini") : systemFolder + QStringLiteral("/odbc.ini");
    QStringList names = SectionNames(ReadIniText(user));
    for (const QString& name : SectionNames(ReadIniText(system))) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace orvia::ui
