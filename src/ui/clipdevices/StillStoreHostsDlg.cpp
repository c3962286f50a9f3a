#include "ui/clipdevices/StillStoreHostsDlg.h"

#include "platform/registry/RegistryStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kHostsSection = "Quantel";
// A host name or address is kept to this many characters.
constexpr int kLongestHostText = 79;

QString HostsSection()
{
    return QString::fromLatin1(kHostsSection);
}

QString NumberedName(const char* name, int row)
{
    return QString::fromLatin1(name) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

} // namespace

CStillStoreHostsDlg::CStillStoreHostsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configure Still Store Interface"));
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    m_hosts = new QTableWidget(0, 2, this);
    m_hosts->setHorizontalHeaderLabels({QStringLiteral("Host Name"), QStringLiteral("IP Address")});
    m_hosts->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_hosts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hosts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hosts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hostName = new QLineEdit(store.GetProfileString(HostsSection(), QStringLiteral("Hostname")), this);
    m_address = new QLineEdit(store.GetProfileString(HostsSection(), QStringLiteral("IPAddress")), this);
    m_browser = new QCheckBox(QStringLiteral("Enable &Browser"), this);
    m_browser->setChecked(store.GetProfileInt(HostsSection(), QStringLiteral("EnableBrowser"), 0) != 0);
    for (int row = 0; row < kMaxHosts; ++row) {
        const QString host = store.GetProfileString(HostsSection(), NumberedName("Hostname", row));
        if (!host.isEmpty())
            AddRow(host, store.GetProfileString(HostsSection(), NumberedName("IPAddress", row)));
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Host Name"), m_hostName);
    form->addRow(QStringLiteral("&IP Address"), m_address);
    form->addRow(m_browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* add = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::ActionRole);
    QPushButton* remove = buttons->addButton(QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_hosts, &QTableWidget::cellClicked, this, [this](int row, int) { OnRowClicked(row); });
    connect(m_hosts, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        OnRowClicked(row);
        OnOK();
    });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_hosts);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { OnDelete(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hosts);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CStillStoreHostsDlg::AddRow(const QString& host, const QString& address)
{
    const int row = m_hosts->rowCount();
    m_hosts->insertRow(row);
    m_hosts->setItem(row, 0, new QTableWidgetItem(host));
    m_hosts->setItem(row, 1, new QTableWidgetItem(address));
}

void CStillStoreHostsDlg::OnAdd()
{
    AddRow(m_hostName->text(), m_address->text());
}

void CStillStoreHostsDlg::OnDelete()
{
    const int row = m_hosts->currentRow();
    if (row >= 0)
        m_hosts->removeRow(row);
}

void CStillStoreHostsDlg::OnRowClicked(int row)
{
    if (row < 0 || row >= m_hosts->rowCount())
        return;
    m_hostName->setText(m_hosts->item(row, 0)->text().left(kLongestHostText));
    m_address->setText(m_hosts->item(row, 1)->text().left(kLongestHostText));
}

void CStillStoreHostsDlg::OnOK()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileString(HostsSection(), QStringLiteral("Hostname"), m_hostName->text());
    store.WriteProfileString(HostsSection(), QStringLiteral("IPAddress"), m_address->text());
    store.WriteProfileInt(HostsSection(), QStringLiteral("EnableBrowser"), m_browser->isChecked() ? 1 : 0);
    for (int row = 0; row < kMaxHosts; ++row) {
        store.DeleteProfileEntry(HostsSection(), NumberedName("Hostname", row));
        store.DeleteProfileEntry(HostsSection(), NumberedName("IPAddress", row));
    }
    for (int row = 0; row < m_hosts->rowCount() && row < kMaxHosts; ++row) {
        store.WriteProfileString(HostsSection(), NumberedName("Hostname", row),
                                 m_hosts->item(row, 0)->text().left(kLongestHostText));
        store.WriteProfileString(HostsSection(), NumberedName("IPAddress", row),
                                 m_hosts->item(row, 1)->text().left(kLongestHostText));
    }
    accept();
}
