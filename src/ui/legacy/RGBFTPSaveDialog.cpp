#include "ui/legacy/RGBFTPSaveDialog.h"

#include "mainframe/MainFrame.h"
#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSession.h"
#include "core/security/ProtectedPassword.h"
#include "platform/prompt/PromptService.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/registry/RegistryStore.h"
#include "ui/PathPreferencesPage.h"
#include "ui/dialogs/ftp/FtpBrowseDialog.h"
#include "views/legacy/VnxSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kRgbOptions = QStringLiteral("RGBFTPSaveOptions");
const QString kVnxFtpOptions = QStringLiteral("VNXFTPSaveOptions");
const QString kRgbRecentRoot = QStringLiteral("VnxExport\\");
const QString kRgbLocalList = QStringLiteral("MessageDir");
const QString kRgbRemoteList = QStringLiteral("RemoteMsgDir");
const QString kRgbIpList = QStringLiteral("IpAddr");
const QString kRgbPassive = QStringLiteral("Passive FTP Transfer");
const QString kRgbPasswordEntry = QStringLiteral("Password");

CRegistryStore& RgbStore()
{
    return orvia::ServiceOrDefault<CRegistryStore>();
}

QString RgbString(const QString& section, const char* entry)
{
    return RgbStore().GetProfileString(section, QString::fromLatin1(entry));
}

bool RgbFlag(const QString& section, const char* entry)
{
    return RgbStore().GetProfileInt(section, QString::fromLatin1(entry), 0) != 0;
}

QString RgbRecentKey(const QString& list)
{
    return kRgbRecentRoot + list;
}

QString RgbRecentName(const QString& list, int index)
{
    return QStringLiteral("%1 %2").arg(list).arg(index);
}

void RgbWriteRecent(const QString& list, const QStringList& entries)
{
    const QString key = RgbRecentKey(list);
    for (const QString& name : RgbStore().EnumValues(key))
        RgbStore().DeleteValue(key, name);
    for (int i = 0; i < entries.size() && i < orvia::ui::CRGBFTPSaveDialog::kRecentEntries; ++i)
        RgbStore().SetString(key, RgbRecentName(list, i), entries[i]);
}

// The entry moves to the top of the box's list (an equal entry goes first)
// and is selected.
void RgbToTop(QComboBox* box, const QString& entry)
{
    if (entry.isEmpty())
        return;
    const int found = box->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found >= 0)
        box->removeItem(found);
    box->insertItem(0, entry);
    while (box->count() > orvia::ui::CRGBFTPSaveDialog::kRecentEntries)
        box->removeItem(box->count() - 1);
    box->setCurrentIndex(0);
}

QStringList RgbBoxEntries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// The stored password of a section: the protected form revealed, or a
// password stored in the clear (written back protected at once).
QString RgbStoredPassword(const QString& section)
{
    const QString stored = RgbStore().GetProfileString(section, kRgbPasswordEntry);
    if (stored.isEmpty())
        return {};
    std::string revealed = stored.toStdString();
    if (orvia::UnprotectPassword(revealed))
        return QString::fromStdString(revealed);
    std::string protectedForm = stored.toStdString();
    if (orvia::ProtectPassword(protectedForm))
        RgbStore().WriteProfileString(section, kRgbPasswordEntry, QString::fromStdString(protectedForm));
    return stored;
}

} // namespace

namespace orvia::ui {

QStringList CRGBFTPSaveDialog::RecentEntries(const QString& list)
{
    QStringList entries;
    for (int i = 0; i < kRecentEntries; ++i) {
        const QString entry = RgbStore().GetString(RgbRecentKey(list), RgbRecentName(list, i));
        if (!entry.isEmpty() && entry.size() <= kMaxEntryLength && !entries.contains(entry))
            entries << entry;
    }
    return entries;
}

CRGBFTPSaveDialog::CRGBFTPSaveDialog(QWidget* parent)
    : QDialog(parent),
      m_batchReceiver([this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload) {
          const QString* folder = PayloadValue<QString>(payload.get());
          const auto number = static_cast<int32_t>(wParam);
          if (!folder)
              return intptr_t{0};
          if (message == msg::UWM_LEGACY_SEND_EXPORTED)
              return intptr_t{OnSendExportedMessage(number, *folder) ? 1 : 0};
          if (message == msg::UWM_LEGACY_RGB_EXPORT)
              return intptr_t{OnRgbExportMessage(number, *folder) ? 1 : 0};
          return intptr_t{0};
      })
{
    setWindowTitle(QStringLiteral("Varanox!  File Save Options"));
    m_localSave = RgbFlag(kRgbOptions, "EnableFile");
    m_ftpEnabled = RgbFlag(kRgbOptions, "EnableFTP");
    m_savePassword = RgbFlag(kRgbOptions, "SavePassword");
    m_ipAddress = RgbString(kRgbOptions, "IPAddress");
    m_ftpFolder = RgbString(kRgbOptions, "FTPFolder");
    m_messageNumber = RgbString(kRgbOptions, "MessageNumber");
    m_localPath = RgbString(kRgbOptions, "TextPath");
    m_localFolder = RgbString(kRgbOptions, "TextDir");
    m_textMessage = RgbStore().GetProfileInt(kRgbOptions, QStringLiteral("EnableText"), 1) != 0;
    m_rgbMessage = RgbFlag(kRgbOptions, "EnableRGB");
    if (m_rgbMessage)
        m_textMessage = false;
    m_skipWarnings = orvia::legacy::IgnoreVnxFontErrors();
    m_passive = RgbFlag(kVnxFtpOptions, "Passive FTP Transfer");
    BuildControls();
    LoadLogin();
    FillControls();
    UpdateFtpControls();
    m_exportRequested = false;
    m_numberEdit->setFocus();
}

CRGBFTPSaveDialog::~CRGBFTPSaveDialog() = default;

void CRGBFTPSaveDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* kind = new QHBoxLayout;
    m_textButton = new QRadioButton(QStringLiteral("Text Message"), this);
    m_rgbButton = new QRadioButton(QStringLiteral("RGB Message"), this);
    kind->addWidget(m_textButton);
    kind->addWidget(m_rgbButton);
    layout->addLayout(kind);

    auto* fields = new QGridLayout;
    m_numberEdit = new QLineEdit(this);
    m_descriptionEdit = new QLineEdit(this);
    fields->addWidget(new QLabel(QStringLiteral("Msg Number"), this), 0, 0);
    fields->addWidget(m_numberEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    fields->addWidget(m_descriptionEdit, 1, 1);
    layout->addLayout(fields);

    auto* local = new QGroupBox(QStringLiteral("Local Save"), this);
    auto* localLayout = new QGridLayout(local);
    m_localBox = new QCheckBox(QStringLiteral("Enable"), local);
    m_localFolderBox = new QComboBox(local);
    m_localFolderBox->setEditable(true);
    auto* localBrowse = new QPushButton(QStringLiteral("Browse"), local);
    localLayout->addWidget(m_localBox, 0, 0);
    localLayout->addWidget(new QLabel(QStringLiteral("Directory"), local), 1, 0);
    localLayout->addWidget(m_localFolderBox, 1, 1);
    localLayout->addWidget(localBrowse, 1, 2);
    layout->addWidget(local);

    auto* ftp = new QGroupBox(QStringLiteral("FTP Save"), this);
    auto* ftpLayout = new QGridLayout(ftp);
    m_ftpBox = new QCheckBox(QStringLiteral("Enable"), ftp);
    m_ipBox = new QComboBox(ftp);
    m_ipBox->setEditable(true);
    m_userEdit = new QLineEdit(ftp);
    m_passwordEdit = new QLineEdit(ftp);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_savePasswordBox = new QCheckBox(QStringLiteral("Save"), ftp);
    m_ftpFolderBox = new QComboBox(ftp);
    m_ftpFolderBox->setEditable(true);
    auto* ftpBrowse = new QPushButton(QStringLiteral("Browse"), ftp);
    m_ftpBrowseButton = ftpBrowse;
    ftpLayout->addWidget(m_ftpBox, 0, 0);
    ftpLayout->addWidget(new QLabel(QStringLiteral("IP Address"), ftp), 1, 0);
    ftpLayout->addWidget(m_ipBox, 1, 1);
    ftpLayout->addWidget(new QLabel(QStringLiteral("Username"), ftp), 2, 0);
    ftpLayout->addWidget(m_userEdit, 2, 1);
    ftpLayout->addWidget(new QLabel(QStringLiteral("Password"), ftp), 3, 0);
    ftpLayout->addWidget(m_passwordEdit, 3, 1);
    ftpLayout->addWidget(m_savePasswordBox, 3, 2);
    ftpLayout->addWidget(new QLabel(QStringLiteral("Directory"), ftp), 4, 0);
    ftpLayout->addWidget(m_ftpFolderBox, 4, 1);
    ftpLayout->addWidget(ftpBrowse, 4, 2);
    layout->addWidget(ftp);

    m_skipWarningsBox = new QCheckBox(QStringLiteral("Skip Warnings"), this);
    layout->addWidget(m_skipWarningsBox);
    auto* buttons = new QDialogButtonBox(this);
    auto* batchButton = buttons->addButton(QStringLiteral("Batch Export"), QDialogButtonBox::ActionRole);
    batchButton->setObjectName(QStringLiteral("batchExport"));
    auto* exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::ActionRole);
    // Kept hidden and without an action, as the machine's own dialog has it.
    auto* copyFilesButton = buttons->addButton(QStringLiteral("Copy Files"), QDialogButtonBox::ActionRole);
    copyFilesButton->setObjectName(QStringLiteral("copyFiles"));
    copyFilesButton->setVisible(false);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(localBrowse, &QPushButton::clicked, this, [this] { OnBrowseLocalFolder(); });
    connect(ftpBrowse, &QPushButton::clicked, this, [this] { OnBrowseFtpFolder(); });
    connect(m_ftpBox, &QCheckBox::toggled, this, [this] { UpdateFtpControls(); });
    connect(m_skipWarningsBox, &QCheckBox::clicked, this, [this] { OnToggleSkipWarnings(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(batchButton, &QPushButton::clicked, this, [this] { OnBatchExport(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CRGBFTPSaveDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRGBFTPSaveDialog::reject);
}

void CRGBFTPSaveDialog::LoadLogin()
{
    QString section = kRgbOptions;
    const QString legacyAddress = RgbString(kVnxFtpOptions, "IPAddress");
    if (m_ipAddress.isEmpty() && !legacyAddress.isEmpty()) {
        m_ipAddress = legacyAddress;
        section = kVnxFtpOptions;
    }
    m_userName = RgbStore().GetProfileString(section, QStringLiteral("Username"));
    m_savePassword = RgbStore().GetProfileInt(section, QStringLiteral("SavePassword"), 0) != 0;
    m_password = m_savePassword ? RgbStoredPassword(section) : QString();
}

void CRGBFTPSaveDialog::FillControls()
{
    m_localFolderBox->addItems(RecentEntries(kRgbLocalList));
    m_ftpFolderBox->addItems(RecentEntries(kRgbRemoteList));
    m_ipBox->addItems(RecentEntries(kRgbIpList));
    if (!m_ipAddress.isEmpty() && m_ipBox->findText(m_ipAddress) < 0)
        m_ipBox->addItem(m_ipAddress);
    m_ipBox->setCurrentText(m_ipAddress.isEmpty() && m_ipBox->count() > 0 ? m_ipBox->itemText(0) : m_ipAddress);
    m_localFolderBox->setCurrentText(m_localFolder.isEmpty() && m_localFolderBox->count() > 0
                                         ? m_localFolderBox->itemText(0)
                                         : m_localFolder);
    m_ftpFolderBox->setCurrentText(m_ftpFolder.isEmpty() && m_ftpFolderBox->count() > 0 ? m_ftpFolderBox->itemText(0)
                                                                                         : m_ftpFolder);
    m_numberEdit->setText(m_messageNumber);
    m_descriptionEdit->setText(m_description);
    m_localBox->setChecked(m_localSave);
    m_ftpBox->setChecked(m_ftpEnabled);
    m_textButton->setChecked(m_textMessage);
    m_rgbButton->setChecked(!m_textMessage);
    m_userEdit->setText(m_userName);
    m_passwordEdit->setText(m_password);
    m_savePasswordBox->setChecked(m_savePassword);
    m_skipWarningsBox->setChecked(m_skipWarnings);
}

void CRGBFTPSaveDialog::ReadControls()
{
    m_messageNumber = m_numberEdit->text().trimmed();
    m_description = m_descriptionEdit->text();
    m_localFolder = m_localFolderBox->currentText().trimmed();
    m_ftpFolder = m_ftpFolderBox->currentText().trimmed();
    m_ipAddress = m_ipBox->currentText().trimmed();
    m_userName = m_userEdit->text();
    m_password = m_passwordEdit->text();
    m_savePassword = m_savePasswordBox->isChecked();
    m_localSave = m_localBox->isChecked();
    m_ftpEnabled = m_ftpBox->isChecked();
    m_textMessage = m_textButton->isChecked();
    m_rgbMessage = !m_textMessage;
    BuildLocalPath();
}

void CRGBFTPSaveDialog::BuildLocalPath()
{
    if (m_localSave && !m_localFolder.isEmpty()) {
        const QString separator = m_localFolder.endsWith(QLatin1Char('/')) ? QStringLiteral(".") : QStringLiteral("/.");
        m_localPath = m_localFolder + separator + m_messageNumber;
        return;
    }
    if (!m_localSave) {
        // The file only passes through the temporary folder on its way up.
        m_localFolder = QDir::tempPath();
        m_localPath = m_localFolder + QLatin1Char('/') + m_messageNumber;
    }
}

void CRGBFTPSaveDialog::UpdateFtpControls()
{
    const bool on = m_ftpBox->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_ipBox), static_cast<QWidget*>(m_userEdit),
                             static_cast<QWidget*>(m_passwordEdit), static_cast<QWidget*>(m_ftpFolderBox),
                             static_cast<QWidget*>(m_savePasswordBox), m_ftpBrowseButton})
        control->setEnabled(on);
}

void CRGBFTPSaveDialog::OnToggleSkipWarnings()
{
    orvia::legacy::SaveWarningPref(!orvia::legacy::IgnoreVnxFontErrors());
    m_skipWarnings = orvia::legacy::IgnoreVnxFontErrors();
    m_skipWarningsBox->setChecked(m_skipWarnings);
}

void CRGBFTPSaveDialog::ShowMessage(const QString& text) const
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void CRGBFTPSaveDialog::ShowStatus(const QString& text) const
{
    if (CMainFrame* frame = Service<CMainFrame>())
        frame->ShowStatusText(text);
}

bool CRGBFTPSaveDialog::OnExport()
{
    m_exportRequested = true;
    ReadControls();
    bool isNumber = false;
    const long long number = m_messageNumber.toLongLong(&isNumber, 10);
    if (m_messageNumber.isEmpty()) {
        ShowMessage(QStringLiteral("No Message Number specified"));
        return false;
    }
    if (!isNumber || number < 0 || number > static_cast<long long>(kMaxMessageNumber)) {
        ShowMessage(QStringLiteral("Message number range is 0-9999"));
        return false;
    }
    if (m_localSave && m_localFolder.isEmpty()) {
        ShowMessage(QStringLiteral("Invalid Local Directory Path"));
        return false;
    }
    if (m_localSave && !LocalFolderUsable())
        return false;
    if (m_ftpEnabled && m_ftpFolder.isEmpty()) {
        ShowMessage(QStringLiteral("Invalid FTP Directory Path"));
        return false;
    }
    if (!m_localSave && !m_ftpEnabled) {
        ShowMessage(QStringLiteral("No Directory Path specified"));
        return false;
    }
    m_messageNumber = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    m_numberEdit->setText(m_messageNumber);
    SaveOptions();
    QDialog::accept();
    return true;
}

bool CRGBFTPSaveDialog::LocalFolderUsable() const
{
    // The machine's messages keep 8-bit names: the folder is checked in the
    // local 8-bit encoding, against the one the last export used (a folder
    // used before is not asked about again).
    const QByteArray previous = QFile::encodeName(RgbString(kRgbOptions, "TextDir"));
    bool usable = true;
    const int answer = CPathPreferencesPage::ValidateDirectoryA(previous, QFile::encodeName(m_localFolder), &usable);
    return answer != CPathPreferencesPage::kCancel && usable;
}

void CRGBFTPSaveDialog::accept()
{
    SaveOptions();
    m_exportRequested = false;
    QDialog::accept();
}

void CRGBFTPSaveDialog::SaveOptions()
{
    ReadControls();
    if (m_localSave)
        RgbToTop(m_localFolderBox, m_localFolder);
    RgbToTop(m_ftpFolderBox, m_ftpFolder);
    RgbToTop(m_ipBox, m_ipAddress);
    CRegistryStore& store = RgbStore();
    store.WriteProfileInt(kRgbOptions, QStringLiteral("EnableFile"), m_localSave ? 1 : 0);
    store.WriteProfileInt(kRgbOptions, QStringLiteral("EnableFTP"), m_ftpEnabled ? 1 : 0);
    store.WriteProfileInt(kRgbOptions, QStringLiteral("SavePassword"), m_savePassword ? 1 : 0);
    store.WriteProfileString(kRgbOptions, QStringLiteral("IPAddress"), m_ipAddress);
    store.WriteProfileString(kRgbOptions, QStringLiteral("Username"), m_userName);
    store.WriteProfileString(kRgbOptions, QStringLiteral("FTPFolder"), m_ftpFolder);
    store.WriteProfileString(kRgbOptions, QStringLiteral("MessageNumber"), m_messageNumber);
    store.WriteProfileString(kRgbOptions, QStringLiteral("TextPath"), m_localPath);
    store.WriteProfileString(kRgbOptions, QStringLiteral("TextDir"), m_localFolder);
    store.WriteProfileInt(kRgbOptions, QStringLiteral("EnableText"), m_textMessage ? 1 : 0);
    store.WriteProfileInt(kRgbOptions, QStringLiteral("EnableRGB"), m_rgbMessage ? 1 : 0);
    if (m_savePassword && !m_password.isEmpty()) {
        std::string stored = m_password.toStdString();
        if (ProtectPassword(stored))
            store.WriteProfileString(kRgbOptions, kRgbPasswordEntry, QString::fromStdString(stored));
    } else if (!m_savePassword) {
        // A password the operator no longer wants kept is not kept.
        store.DeleteProfileEntry(kRgbOptions, kRgbPasswordEntry);
    }
    RgbWriteRecent(kRgbLocalList, RgbBoxEntries(m_localFolderBox));
    RgbWriteRecent(kRgbRemoteList, RgbBoxEntries(m_ftpFolderBox));
    RgbWriteRecent(kRgbIpList, RgbBoxEntries(m_ipBox));
}

void CRGBFTPSaveDialog::ApplyChosenLocalFile(const QString& path)
{
    if (path.isEmpty()) {
        m_messageNumber = QStringLiteral("0000");
        m_localFolder.clear();
    } else {
        const QFileInfo chosen(path);
        m_localFolder = chosen.absolutePath();
        QString name = chosen.fileName();
        if (name.startsWith(QLatin1Char('.')) && name.count(QLatin1Char('.')) == 1)
            name.remove(0, 1);
        bool fourDigits = name.size() >= 4;
        for (int i = 0; fourDigits && i < 4; ++i)
            fourDigits = name[i].isDigit();
        m_messageNumber = fourDigits ? name.left(4)
                                     : QStringLiteral("%1").arg(name.toInt(), 4, 10, QLatin1Char('0'));
        m_localPath = path;
    }
    m_numberEdit->setText(m_messageNumber);
    m_localFolderBox->setCurrentText(m_localFolder);
}

void CRGBFTPSaveDialog::OnBrowseLocalFolder()
{
    ReadControls();
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), m_localPath, QString(), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    ApplyChosenLocalFile(chosen);
}

void CRGBFTPSaveDialog::OnBrowseFtpFolder()
{
    ReadControls();
    CInternetSession session("OrviaFTP");
    session.EnableStatusCallback(true);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(session, m_passive);
    if (!connection)
        return;
    CFTPBrowseDialog browse(this, connection.get(), &m_ftpFolder);
    if (browse.exec() == QDialog::Accepted) {
        m_ftpFolder = browse.ChosenPath();
        m_ftpFolderBox->setCurrentText(m_ftpFolder);
    }
    connection->Close();
}

} // namespace orvia::ui
