#include "assetbrowser/dblink/DBLinkDialog.h"

#include "assetbrowser/dblink/OdbcCatalog.h"
#include "assetdb/OdbcConnection.h"
#include "assetdb/OdbcDataSources.h"
#include "platform/prompt/PromptService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

constexpr int kMostDecimalPlaces = 10;
constexpr int kRecordTextLimit = 1023;
constexpr uint32_t kLinkEnabledBit = 0x1u;
constexpr int kKeptByteShift = 8;
constexpr int kDecimalsShift = 16;
constexpr int kNumericShift = 24;
constexpr uint32_t kLinkByteMask = 0xFFu;

void FillSorted(QComboBox* box, std::vector<QString> names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : names)
        box->addItem(name);
}

// The entry named `name` exactly (any case); an empty name keeps the
// current one; none found: the first.
int LinkedIndex(const QComboBox* box, const QString& name)
{
    int index = name.isEmpty() ? box->currentIndex() : -1;
    for (int i = 0; index < 0 && !name.isEmpty() && i < box->count(); ++i) {
        if (box->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0 && box->count() > 0)
        index = 0;
    return index;
}

// The source's connect string: a browser source with its stored login,
// any other by its name.
QString LinkConnectString(const QString& name)
{
    const QString browser = assetdb::DataSourceConnectString(name);
    if (!browser.isEmpty())
        return browser;
    return QStringLiteral("DSN=") + assetdb::BracedConnectValue(name) + u';';
}

// Runs the wait cursor for a scope.
class CLinkWaitCursor
{
public:
    CLinkWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CLinkWaitCursor() { QApplication::restoreOverrideCursor(); }
    CLinkWaitCursor(const CLinkWaitCursor&) = delete;
    CLinkWaitCursor& operator=(const CLinkWaitCursor&) = delete;
};

} // namespace

CDBLinkDialog::CDBLinkDialog(ui::DbLinkValues& link, QWidget* parent, Ask ask)
    : QDialog(parent), m_link(link), m_ask(std::move(ask)), m_catalog(std::make_unique<COdbcCatalog>())
{
    setWindowTitle(QStringLiteral("DB Link"));
    m_dataSource = new QComboBox;
    m_table = new QComboBox;
    m_field = new QComboBox;
    m_record = new QLineEdit;
    m_record->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_record));
    m_record->setMaxLength(kRecordTextLimit);
    m_enable = new QCheckBox(QStringLiteral("&Enable"));
    m_numeric = new QCheckBox(QStringLiteral("&Numeric"));
    m_decimals = new QSpinBox;
    m_decimals->setRange(0, kMostDecimalPlaces);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    m_apply->hide();
    auto* templateGroup = new QGroupBox(QStringLiteral("Tem&plate Number"));
    m_templateGroup = templateGroup;
    m_templateNumber = new QLineEdit;
    m_templateNumber->setReadOnly(true);
    m_templateNumber->setAlignment(Qt::AlignCenter);
    m_stepBack = new QToolButton;
    m_stepBack->setArrowType(Qt::LeftArrow);
    m_stepForward = new QToolButton;
    m_stepForward->setArrowType(Qt::RightArrow);
    auto* templateRow = new QHBoxLayout(templateGroup);
    templateRow->addWidget(m_stepBack);
    templateRow->addWidget(m_templateNumber);
    templateRow->addWidget(m_stepForward);
    templateGroup->hide();
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Data Source"), m_dataSource);
    form->addRow(QStringLiteral("&Table"), m_table);
    form->addRow(QStringLiteral("&Field"), m_field);
    form->addRow(QStringLiteral("&Record"), m_record);
    form->addRow(m_enable);
    form->addRow(m_numeric);
    form->addRow(QStringLiteral("Deci&mal Places"), m_decimals);
    form->addRow(templateGroup);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        StoreLink();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { StoreLink(); });
    connect(m_stepBack, &QToolButton::clicked, this, [this] { StepTemplate(false); });
    connect(m_stepForward, &QToolButton::clicked, this, [this] { StepTemplate(true); });
    connect(m_numeric, &QCheckBox::toggled, this, [this](bool on) { m_decimals->setEnabled(on); });

    ListDataSources();
    LoadLink();
    connect(m_dataSource, &QComboBox::currentIndexChanged, this, [this] { OnDataSourceChanged(); });
    connect(m_table, &QComboBox::currentIndexChanged, this, [this] { OnTableChanged(); });
}

CDBLinkDialog::~CDBLinkDialog() = default;

void CDBLinkDialog::Show(const QString& text) const
{
    PromptRequest request;
    request.text = text;
    if (m_ask)
        m_ask(request);
    else
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void CDBLinkDialog::ListDataSources()
{
    m_dataSource->clear();
    m_connect.clear();
    FillSorted(m_dataSource, COdbcCatalog::DataSourceNames());
    m_dataSource->setCurrentIndex(-1);
}

void CDBLinkDialog::LoadLink()
{
    const int source = LinkedIndex(m_dataSource, m_link.dataSource);
    if (source != m_dataSource->currentIndex()) {
        const QSignalBlocker blocker(m_dataSource);
        m_dataSource->setCurrentIndex(source);
        OnDataSourceChanged();
    }
    const int table = LinkedIndex(m_table, m_link.table);
    if (table != m_table->currentIndex()) {
        const QSignalBlocker blocker(m_table);
        m_table->setCurrentIndex(table);
        OnTableChanged();
    }
    int field = m_link.field.isEmpty() ? m_field->currentIndex() : -1;
    for (int i = 0; field < 0 && !m_link.field.isEmpty() && i < m_field->count(); ++i) {
        if (m_field->itemText(i).startsWith(m_link.field, Qt::CaseInsensitive))
            field = i;
    }
    if (field < 0 && m_field->count() > 0)
        field = 0;
    m_field->setCurrentIndex(field);
    m_record->setText(QString::number(m_link.recordNumber));
    const uint32_t flags = m_link.linkFlags;
    const bool numeric = ((flags >> kNumericShift) & kLinkByteMask) != 0;
    m_keptByte = static_cast<uint8_t>((flags >> kKeptByteShift) & kLinkByteMask);
    m_enable->setChecked((flags & kLinkByteMask) != 0);
    m_decimals->setValue(static_cast<int>((flags >> kDecimalsShift) & kLinkByteMask));
    if (m_link.numericAllowed) {
        m_numeric->setChecked(numeric);
        m_decimals->setEnabled(numeric);
    } else {
        m_numeric->setChecked(false);
        m_numeric->setEnabled(false);
        m_decimals->setEnabled(false);
    }
}

bool CDBLinkDialog::OpenSelectedSource()
{
    const QString name = m_dataSource->currentText();
    // A connect string completed by an earlier open of this source, with
    // its login, is used again.
    if (m_connect.isEmpty() || m_connectSource.compare(name, Qt::CaseInsensitive) != 0) {
        m_connect = LinkConnectString(name);
        m_connectSource = name;
        m_useCursorLibrary = false;
    }
    QString completed;
    OdbcCatalogError error;
    if (!m_catalog->Open(m_connect, m_useCursorLibrary, &completed, &error)) {
        Show(QStringLiteral("Exception opening db:") + error.message);
        return false;
    }
    m_connect = completed;
    return true;
}

void CDBLinkDialog::OnDataSourceChanged()
{
    const CLinkWaitCursor wait;
    {
        const QSignalBlocker tables(m_table);
        m_table->clear();
    }
    m_field->clear();
    if (m_dataSource->currentIndex() < 0 || !OpenSelectedSource())
        return;
    ListTables();
    m_catalog->Close();
}

void CDBLinkDialog::ListTables()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<QString> names;
        OdbcCatalogError error;
        const CatalogResult result = m_catalog->Tables(&names, &error);
        if (result == CatalogResult::Failed) {
            if (error.cursorNotSupported && attempt == 0 && !m_useCursorLibrary) {
                // Once more through the cursor library.
                m_useCursorLibrary = true;
                m_catalog->Close();
                if (!OpenSelectedSource()) {
                    m_useCursorLibrary = false;
                    return;
                }
                continue;
            }
            Show(QStringLiteral("Exception obtaining database tables") + error.message);
            return;
        }
        const QSignalBlocker blocker(m_table);
        FillSorted(m_table, names);
        m_table->setCurrentIndex(-1);
        if (m_table->count() > 0) {
            m_table->setCurrentIndex(0);
            ListFields();
        }
        return;
    }
}

void CDBLinkDialog::OnTableChanged()
{
    if (m_table->currentIndex() < 0)
        return;
    const CLinkWaitCursor wait;
    m_field->clear();
    if (!OpenSelectedSource())
        return;
    ListFields();
    m_catalog->Close();
}

void CDBLinkDialog::ListFields()
{
    m_field->clear();
    std::vector<QString> names;
    OdbcCatalogError error;
    if (m_catalog->Columns(m_table->currentText(), &names, &error) == CatalogResult::Failed) {
        Show(QStringLiteral("Exception obtaining database fields") + error.message);
        return;
    }
    // The catalog's column order is the table's; the list is sorted.
    FillSorted(m_field, names);
    if (m_field->count() > 0)
        m_field->setCurrentIndex(0);
}

void CDBLinkDialog::SetApplyMode(int32_t templateNumber, std::function<void()> applied, Stepped stepped)
{
    m_applied = std::move(applied);
    m_stepped = std::move(stepped);
    const bool shown = static_cast<bool>(m_applied);
    m_apply->setVisible(shown);
    m_templateGroup->setVisible(shown);
    m_templateNumber->setText(QString::number(templateNumber));
}

void CDBLinkDialog::StepTemplate(bool forwards)
{
    int32_t number = 0;
    if (!m_applied || !m_stepped || !m_stepped(forwards, &number))
        return;
    // The link now is the owner's new template's.
    LoadLink();
    m_templateNumber->setText(QString::number(number));
}

void CDBLinkDialog::StoreLink()
{
    const std::pair<QComboBox*, QString*> names[] = {
        {m_dataSource, &m_link.dataSource}, {m_table, &m_link.table}, {m_field, &m_link.field}};
    for (const auto& [box, stored] : names) {
        if (box->currentIndex() < 0)
            return;
        *stored = box->currentText();
    }
    bool number = false;
    const int record = m_record->text().toInt(&number);
    if (number)
        m_link.recordNumber = record;
    const uint32_t numeric = m_numeric->isChecked() ? 1u : 0u;
    const uint32_t decimals = static_cast<uint32_t>(m_decimals->value()) & kLinkByteMask;
    m_link.linkFlags = (numeric << kNumericShift) | (decimals << kDecimalsShift) |
                       (static_cast<uint32_t>(m_keptByte) << kKeptByteShift) |
                       (m_enable->isChecked() ? kLinkEnabledBit : 0u);
    if (m_applied)
        m_applied();
}

} // namespace orvia::assetbrowser
