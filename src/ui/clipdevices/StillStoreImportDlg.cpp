#include "ui/clipdevices/StillStoreImportDlg.h"

#include "devices/stillstore/StillStoreFtpFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/clipdevices/DeviceDialogWaitCursor.h"
#include "ui/clipdevices/StillStoreImportKinds.h"
#include "ui/clipdevices/StillStoreSearchDlg.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr const char* kImportHostsSection = "Quantel";
constexpr const char* kImportSearchKey = "Quantel\\Search";
constexpr const char* kImportDefaultUser = "ftp";
constexpr const char* kImportTimeoutOption = "/timeout=2000000";
constexpr int kImportHostRows = 100;
constexpr int kImportPreviewSide = 180;

// Kept for the next import dialog of this run.
bool g_importShowsThumbnail = false;
bool g_importGeneratesVolumes = false;

QString ImportSection()
{
    return QString::fromLatin1(kImportHostsSection);
}

QString ImportSearchKey()
{
    return QString::fromLatin1(kImportSearchKey);
}

QString ImportNumbered(const char* name, int row)
{
    return QString::fromLatin1(name) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

std::optional<std::string> StoredSearchText(const CRegistryStore& store, const char* name)
{
    const QString text = store.GetString(ImportSearchKey(), QString::fromLatin1(name));
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

} // namespace

CStillStoreImportDlg::CStillStoreImportDlg(CMfcglView* view, QWidget* parent) : QDialog(parent), m_view(view)
{
    setWindowTitle(QStringLiteral("Still Store Import"));
    ReadFilterSettings();
    BuildControls();
    FillHosts();
    FillImageTypes(orvia::ServiceOrDefault<CRegistryStore>().GetString(ImportSearchKey(), QStringLiteral("ImageType")));
}

CStillStoreImportDlg::~CStillStoreImportDlg()
{
    g_importGeneratesVolumes = m_generateVolumes->isChecked();
    g_importShowsThumbnail = m_showThumbnail->isChecked();
    DropConnection();
}

void CStillStoreImportDlg::ReadFilterSettings()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    m_filter = orvia::stillstore::StillFilter{};
    m_filter.title = StoredSearchText(store, "Title");
    m_filter.owner = StoredSearchText(store, "Owner");
    m_filter.category = StoredSearchText(store, "Category");
    m_filter.date = static_cast<int32_t>(store.GetDword(ImportSearchKey(), QStringLiteral("Date"), 0));
    const auto volume = static_cast<int32_t>(store.GetDword(ImportSearchKey(), QStringLiteral("Volume"), UINT32_MAX));
    m_volume = volume;
    if (volume < 0 || volume >= orvia::stillstore::CStillStoreFtpFile::kVolumeCount) {
        m_volume = 0;
        g_importGeneratesVolumes = true;
    }
}

void CStillStoreImportDlg::BuildControls()
{
    m_hosts = new QComboBox(this);
    m_hosts->setEditable(true);
    m_hosts->setInsertPolicy(QComboBox::NoInsert);
    m_hosts->setEditText(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(ImportSection(), QStringLiteral("IPAddress")));
    m_userName = new QLineEdit(QString::fromLatin1(kImportDefaultUser), this);
    m_userName->setEnabled(false);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setEnabled(false);
    m_location = new QComboBox(this);
    m_location->setEditable(true);
    m_location->setInsertPolicy(QComboBox::NoInsert);
    m_location->setEditText(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(ImportSection(), QStringLiteral("FTPFolder")));
    m_imageType = new QComboBox(this);
    m_listMax = new QSpinBox(this);
    m_listMax->setRange(1, kLargestListMax);
    m_listMax->setValue(kDefaultListMax);
    m_showThumbnail = new QCheckBox(QStringLiteral("Show &Thumbnail"), this);
    m_showThumbnail->setChecked(g_importShowsThumbnail);
    m_generateVolumes = new QCheckBox(QStringLiteral("&Generate Volume List"), this);
    m_generateVolumes->setChecked(g_importGeneratesVolumes);
    m_saveSettings = new QCheckBox(QStringLiteral("S&ave Settings on Exit"), this);
    m_saveSettings->setChecked(true);
    m_preview = new QLabel(QStringLiteral("Preview Window"), this);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(kImportPreviewSide, kImportPreviewSide);
    m_preview->setFrameShape(QFrame::Box);
    m_stills = new QTreeWidget(this);
    m_stills->setColumnCount(2);
    m_stills->setHeaderLabels({QStringLiteral("FID"), QStringLiteral("Title")});
    m_stills->setRootIsDecorated(false);
    m_stills->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stills->setContextMenuPolicy(Qt::CustomContextMenu);
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);

    auto* system = new QGroupBox(QStringLiteral("System Information"), this);
    auto* systemForm = new QFormLayout(system);
    systemForm->addRow(QStringLiteral("&Host Name"), m_hosts);
    systemForm->addRow(QStringLiteral("&Username"), m_userName);
    systemForm->addRow(QStringLiteral("Pass&word"), m_password);
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsForm = new QFormLayout(options);
    optionsForm->addRow(QStringLiteral("Image &Location (Volume or Directory)"), m_location);
    optionsForm->addRow(QStringLiteral("Image T&ype"), m_imageType);
    optionsForm->addRow(QStringLiteral("List &Max"), m_listMax);
    optionsForm->addRow(m_showThumbnail);
    optionsForm->addRow(m_generateVolumes);
    optionsForm->addRow(m_saveSettings);

    auto* connectButton = new QPushButton(QStringLiteral("&Connect"), this);
    auto* searchButton = new QPushButton(QStringLiteral("&Search..."), this);
    auto* nextButton = new QPushButton(QStringLiteral("List &Next Set"), this);
    auto* prevButton = new QPushButton(QStringLiteral("List &Prev Set"), this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* importButton = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    importButton->setDefault(true);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);

    connect(connectButton, &QPushButton::clicked, this, [this] { OnConnect(); });
    connect(searchButton, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { OnListNext(); });
    connect(prevButton, &QPushButton::clicked, this, [this] { OnListPrev(); });
    connect(importButton, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnClose(); });
    connect(m_showThumbnail, &QCheckBox::clicked, this, [this] { OnShowThumbnail(); });
    connect(m_stills, &QTreeWidget::itemSelectionChanged, this, [this] { OnShowThumbnail(); });
    connect(m_stills, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowHeaderMenu(at); });
    connect(m_userName, &QLineEdit::textChanged, this, [this] { DropConnection(); });
    connect(m_hosts, &QComboBox::currentIndexChanged, this, [this] { DropConnection(); });

    auto* pageButtons = new QHBoxLayout;
    for (QPushButton* button : {connectButton, searchButton, nextButton, prevButton})
        pageButtons->addWidget(button);
    auto* top = new QGridLayout;
    top->addWidget(system, 0, 0);
    top->addWidget(m_preview, 0, 1, 2, 1);
    top->addWidget(options, 1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pageButtons);
    layout->addWidget(m_stills);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
}

void CStillStoreImportDlg::FillHosts()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QSignalBlocker quiet(m_hosts);
    const QString host = store.GetProfileString(ImportSection(), QStringLiteral("Hostname"));
    if (!host.isEmpty()) {
        m_hosts->addItem(host);
        m_hostMap.insert(host, store.GetProfileString(ImportSection(), QStringLiteral("IPAddress")));
        m_hosts->setCurrentIndex(0);
    }
    for (int row = 0; row < kImportHostRows; ++row) {
        const QString name = store.GetProfileString(ImportSection(), ImportNumbered("Hostname", row));
        if (name.isEmpty() || m_hosts->findText(name, Qt::MatchFixedString) >= 0)
            continue;
        m_hosts->addItem(name);
        m_hostMap.insert(name, store.GetProfileString(ImportSection(), ImportNumbered("IPAddress", row)));
    }
    m_hosts->model()->sort(0);
    if (!host.isEmpty())
        m_hosts->setCurrentIndex(m_hosts->findText(host, Qt::MatchFixedString));
}

void CStillStoreImportDlg::FillImageTypes(const QString& stored)
{
    m_imageType->clear();
    for (const StillStoreImageKind& kind : kStillStoreImageKinds)
        m_imageType->addItem(QString::fromLatin1(kind.text), kind.kind);
    const int found = m_imageType->findText(stored, Qt::MatchFixedString);
    m_imageType->setCurrentIndex(found >= 0 ? found : 0);
}

QString CStillStoreImportDlg::ErrorText() const
{
    std::array<char, 260> buffer{};
    if (m_connection && m_connection->GetLastHWError(buffer.data(), buffer.size()) && buffer[0] != '\0')
        return QString::fromStdString(buffer.data());
    return QStringLiteral("Unknown Error");
}

void CStillStoreImportDlg::ShowFailure(const QString& caption)
{
    orvia::PromptRequest request;
    request.text = ErrorText();
    request.caption = caption;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

void CStillStoreImportDlg::DropConnection()
{
    if (m_connection)
        m_connection->Close();
    m_connection.reset();
    m_listStart = -1;
}

bool CStillStoreImportDlg::OpenConnection()
{
    if (m_connection)
        return true;
    const CDeviceDialogWaitCursor wait;
    const QString host = m_hosts->currentText().trimmed();
    m_status->setText(QStringLiteral("Connecting to ") + host);
    QString address = host;
    const bool picked = m_hosts->currentIndex() >= 0 && m_hosts->itemText(m_hosts->currentIndex()) == host;
    if (picked && !m_hostMap.value(host).isEmpty())
        address = m_hostMap.value(host);
    m_connection = std::make_unique<orvia::stillstore::CStillStoreFtpFile>(
        address.toStdString(), m_userName->text().toStdString(), m_password->text().toStdString());
    if (!m_connection->Connect()) {
        ShowFailure(QStringLiteral("Connect Failed!"));
        m_status->setText(QStringLiteral("Cannot connect to ") + host);
        DropConnection();
        return false;
    }
    m_connection->SetDefaults(kImportTimeoutOption);
    if (m_generateVolumes->isChecked())
        GenerateVolumeList();
    m_status->setText(QStringLiteral("Connected to ") + host);
    if (!picked) {
        const QSignalBlocker quiet(m_hosts);
        m_hosts->addItem(host);
        m_hosts->model()->sort(0);
        m_hosts->setCurrentIndex(m_hosts->findText(host, Qt::MatchFixedString));
    }
    return true;
}

void CStillStoreImportDlg::OnConnect()
{
    DropConnection();
    OpenConnection();
}

void CStillStoreImportDlg::OnSearch()
{
    CStillStoreSearchDlg::EditFilter(this, &m_filter);
}

void CStillStoreImportDlg::StoreSettings()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString host = m_hosts->currentText().trimmed();
    QString name = host;
    QString address = host;
    if (!m_hostMap.value(host).isEmpty()) {
        address = m_hostMap.value(host);
    } else if (m_connection) {
        name = QString::fromStdString(m_connection->ServerName());
        address = QString::fromStdString(m_connection->ServerIP());
    }
    store.WriteProfileString(ImportSection(), QStringLiteral("Hostname"), name);
    store.WriteProfileString(ImportSection(), QStringLiteral("IPAddress"), address);
    const QString location = m_location->currentText();
    store.WriteProfileString(ImportSection(), QStringLiteral("FTPFolder"), location);
    store.DeleteKey(ImportSearchKey());
    store.CreateKey(ImportSearchKey());
    if (m_filter.title)
        store.SetString(ImportSearchKey(), QStringLiteral("Title"), QString::fromStdString(*m_filter.title));
    if (m_filter.owner)
        store.SetString(ImportSearchKey(), QStringLiteral("Owner"), QString::fromStdString(*m_filter.owner));
    if (m_filter.category)
        store.SetString(ImportSearchKey(), QStringLiteral("Category"), QString::fromStdString(*m_filter.category));
    store.SetDword(ImportSearchKey(), QStringLiteral("Date"), static_cast<uint32_t>(m_filter.date));
    qsizetype digits = 0;
    while (digits < location.size() && location[digits].isDigit())
        ++digits;
    store.SetDword(ImportSearchKey(), QStringLiteral("Volume"), location.left(digits).toUInt());
    store.SetString(ImportSearchKey(), QStringLiteral("ImageType"), m_imageType->currentText());
}

void CStillStoreImportDlg::OnImport()
{
    const CDeviceDialogWaitCursor wait;
    if (m_saveSettings->isChecked())
        StoreSettings();
    if (!OpenConnection()) {
        reject();
        return;
    }
    QTreeWidgetItem* chosen = m_stills->currentItem();
    if (!chosen || !chosen->isSelected()) {
        reject();
        return;
    }
    const QString id = chosen->text(0).trimmed();
    SelectLocation();
    if (m_view)
        m_view->ImportImageFile(id, QString(), CMfcglView::kImportStillStoreItem, m_connection.get());
    accept();
}

void CStillStoreImportDlg::OnClose()
{
    if (m_saveSettings->isChecked())
        StoreSettings();
    reject();
}
