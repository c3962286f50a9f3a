#include "ui/clipdevices/StillStoreExportDlg.h"

#include "devices/stillstore/StillStoreFtpFile.h"
#include "devices/stillstore/StillStoreList.h"
#include "document/TimelineDoc.h"
#include "document/export/ExportFileTypes.h"
#include "document/ports/DocumentChoices.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/clipdevices/DeviceDialogWaitCursor.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr const char* kExportStoreSection = "Quantel";
constexpr const char* kExportDefaultUser = "ftp";
constexpr const char* kExportForbidden = "\\/:*?\"<>|";
constexpr const char* kExportRemoteFormat = "%1/vpb";
constexpr const char* kExportDefaultName = "Still";
constexpr int32_t kExportStillWidth = 720;
constexpr int32_t kExportNtscHeight = 480;
constexpr int32_t kExportPalHeight = 576;

QString ExportSection()
{
    return QString::fromLatin1(kExportStoreSection);
}

bool HasForbiddenCharacter(const QString& text)
{
    for (const char* c = kExportForbidden; *c; ++c) {
        if (text.contains(QLatin1Char(*c)))
            return true;
    }
    return false;
}

void ShowExportMessage(const QString& text, const QString& caption)
{
    orvia::PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

CStillStoreExportDlg::CStillStoreExportDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Still Store Export"));
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    auto stored = [&store](const char* name) {
        return store.GetProfileString(ExportSection(), QString::fromLatin1(name));
    };
    m_localFile = new QLineEdit(this);
    m_address = new QLineEdit(stored("IPAddress"), this);
    m_fileNameBox = new QLineEdit(stored("MessageNumber"), this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->hide();
    m_userName = new QLineEdit(QString::fromLatin1(kExportDefaultUser), this);
    m_location = new QLineEdit(stored("FTPFolder"), this);
    m_description = new QLineEdit(stored("Description"), this);
    m_localSave = new QCheckBox(QStringLiteral("En&able"), this);
    m_localSave->setChecked(store.GetProfileInt(ExportSection(), QStringLiteral("EnableFile"), 1) != 0);
    m_ftpSave = new QCheckBox(QStringLiteral("&Enable"), this);
    m_ftpSave->setChecked(store.GetProfileInt(ExportSection(), QStringLiteral("EnableFTP"), 1) != 0);
    m_browseLocal = new QPushButton(QStringLiteral("&Browse"), this);

    auto* localGroup = new QGroupBox(QStringLiteral("Local Save"), this);
    auto* localRow = new QHBoxLayout;
    localRow->addWidget(m_localFile);
    localRow->addWidget(m_browseLocal);
    auto* localForm = new QFormLayout(localGroup);
    localForm->addRow(m_localSave);
    localForm->addRow(QStringLiteral("&File"), localRow);
    auto* ftpGroup = new QGroupBox(QStringLiteral("FTP Save"), this);
    auto* ftpForm = new QFormLayout(ftpGroup);
    ftpForm->addRow(m_ftpSave);
    ftpForm->addRow(QStringLiteral("&IP Address"), m_address);
    ftpForm->addRow(QStringLiteral("&Username"), m_userName);
    ftpForm->addRow(QStringLiteral("&Location"), m_location);
    ftpForm->addRow(QStringLiteral("File&name"), m_fileNameBox);
    auto* descriptionGroup = new QGroupBox(QStringLiteral("&Description"), this);
    auto* descriptionLayout = new QVBoxLayout(descriptionGroup);
    descriptionLayout->addWidget(m_description);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ftpSave, &QCheckBox::clicked, this, [this] { OnFtpSwitch(); });
    connect(m_localSave, &QCheckBox::clicked, this, [this] { OnLocalSwitch(); });
    connect(m_browseLocal, &QPushButton::clicked, this, [this] { OnBrowseLocal(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descriptionGroup);
    layout->addWidget(localGroup);
    layout->addWidget(ftpGroup);
    layout->addWidget(buttons);
    OnLocalSwitch();
    OnFtpSwitch();
}

CStillStoreExportDlg::~CStillStoreExportDlg()
{
    if (m_connection)
        m_connection->Close();
}

void CStillStoreExportDlg::SetLocalPath(const QString& path)
{
    m_localPath = path;
    m_localFile->setText(path);
}

void CStillStoreExportDlg::OnFtpSwitch()
{
    const bool on = m_ftpSave->isChecked();
    for (QLineEdit* box : {m_address, m_userName, m_password, m_location, m_fileNameBox})
        box->setEnabled(on);
}

void CStillStoreExportDlg::OnLocalSwitch()
{
    const bool on = m_localSave->isChecked();
    m_localFile->setEnabled(on);
    m_localFile->setReadOnly(false);
    m_browseLocal->setEnabled(on);
}

void CStillStoreExportDlg::OnBrowseLocal()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), m_localFile->text());
    if (!chosen.isEmpty())
        SetLocalPath(chosen);
}

void CStillStoreExportDlg::OnOK()
{
    const CDeviceDialogWaitCursor wait;
    m_localPath = m_localFile->text();
    m_fileName = m_fileNameBox->text();
    if (HasForbiddenCharacter(m_fileName)) {
        ShowExportMessage(QStringLiteral("Invalid character in filename"), windowTitle());
        return;
    }
    if (HasForbiddenCharacter(m_description->text())) {
        ShowExportMessage(QStringLiteral("Invalid character in description"), windowTitle());
        return;
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(ExportSection(), QStringLiteral("EnableFile"), m_localSave->isChecked() ? 1 : 0);
    store.WriteProfileInt(ExportSection(), QStringLiteral("EnableFTP"), m_ftpSave->isChecked() ? 1 : 0);
    // The password is never stored: its box is not offered.
    store.WriteProfileInt(ExportSection(), QStringLiteral("SavePassword"), 0);
    store.WriteProfileString(ExportSection(), QStringLiteral("IPAddress"), m_address->text());
    store.WriteProfileString(ExportSection(), QStringLiteral("Username"), m_userName->text());
    store.WriteProfileString(ExportSection(), QStringLiteral("FTPFolder"), m_location->text());
    store.WriteProfileString(ExportSection(), QStringLiteral("MessageNumber"), m_fileName);
    store.WriteProfileString(ExportSection(), QStringLiteral("Description"), m_description->text());
    if (!m_localSave->isChecked()) {
        const QString temp = qEnvironmentVariable("TEMP");
        const QString file = m_fileName + QStringLiteral(".vpb");
        SetLocalPath(temp.isEmpty() ? file : QDir(temp).filePath(file));
    }
    accept();
}

bool CStillStoreExportDlg::OpenExportConnection()
{
    if (m_connection)
        return true;
    m_connection = std::make_unique<orvia::stillstore::CStillStoreFtpFile>(
        m_address->text().toStdString(), m_userName->text().toStdString(), m_password->text().toStdString());
    if (m_connection->Connect())
        return true;
    std::array<char, 260> buffer{};
    const bool known = m_connection->GetLastHWError(buffer.data(), buffer.size()) && buffer[0] != '\0';
    ShowExportMessage(known ? QString::fromStdString(buffer.data()) : QStringLiteral("Unknown Error"),
                      QStringLiteral("FTP Connect Failed!"));
    m_connection->Close();
    m_connection.reset();
    return false;
}

bool CStillStoreExportDlg::FtpExport()
{
    // With FTP save off the still stays a local file.
    if (!m_ftpSave->isChecked())
        return true;
    if (!OpenExportConnection())
        return false;
    const QString location = m_location->text();
    if (!location.isEmpty())
        m_connection->SetVolume(location[0].unicode() - '0');
    m_connection->SetDefaults(m_pal ? "/cut/aspect=PAL" : "/cut/aspect=NTSC");
    const QString remote = QString::fromLatin1(kExportRemoteFormat).arg(m_fileName);
    orvia::stillstore::StillHeader header;
    header.description = m_description->text().toStdString();
    const bool stored =
        m_connection->ExportFile(remote.toStdString(), m_localPath.toStdString(), &header) != 0;
    m_fileName += QStringLiteral("(") + QString::fromStdString(header.id) + QStringLiteral(")");
    if (!m_localSave->isChecked())
        QFile::remove(m_localPath);
    return stored;
}

void CStillStoreExportDlg::RunExport(CMfcglView* view, QWidget* parent)
{
    if (!view)
        return;
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const QString images = frame ? frame->GetAssetDirectory(QStringLiteral("IMAGES")) : QString();
    CStillStoreExportDlg dialog(parent);
    dialog.SetLocalPath(QDir(images.isEmpty() ? QDir::tempPath() : images)
                            .filePath(QString::fromLatin1(kExportDefaultName) + QStringLiteral(".vpb")));
    const bool pal = view->GetCanvasCS().height == kExportPalHeight;
    dialog.SetPal(pal);
    if (dialog.exec() != QDialog::Accepted || dialog.LocalPath().isEmpty())
        return;
    QString path = dialog.LocalPath();
    const qsizetype ending = path.lastIndexOf(QStringLiteral(".vpb"), -1, Qt::CaseInsensitive);
    if (ending >= 0)
        path.truncate(ending);
    const QString base = path;
    path += QStringLiteral(".vpb");
    dialog.SetLocalPath(path);
    // The still is the current frame through the export engine's Quantel
    // writer, at the still store's raster.
    const int32_t height = pal ? kExportPalHeight : kExportNtscHeight;
    CTimelineDoc* document = view->GetDocument();
    orvia::SaveAsChoice choice;
    choice.accepted = true;
    choice.format = orvia::SaveAsChoice::kExport;
    choice.path = path;
    choice.hasRequest = orvia::ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("vpb"), &choice.row);
    orvia::AnimationSaveParams& request = choice.request;
    request.path = base;
    request.extension = QStringLiteral("vpb");
    request.startFrame = request.endFrame = std::max(view->GetCurrentFrame(), 0);
    request.canvasWidth = kExportStillWidth;
    request.canvasHeight = height;
    request.options = orvia::AnimationSaveParams::kSaveAlpha | orvia::AnimationSaveParams::kFormatHasAlpha;
    const bool rendered = document && choice.hasRequest && document->ExportAnimation(choice) && QFile::exists(path);
    if (!rendered || !dialog.FtpExport()) {
        ShowExportMessage(QStringLiteral("Export to Still Store failed!"), dialog.windowTitle());
        return;
    }
    if (frame)
        frame->ShowStatusText(QStringLiteral("Animation exported to %1\n").arg(dialog.FileName()));
}
