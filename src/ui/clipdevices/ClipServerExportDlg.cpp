#include "ui/clipdevices/ClipServerExportDlg.h"

#include "ui/clipdevices/DeviceDialogWaitCursor.h"

#include "devices/clipserver/ClipServerFile.h"
#include "devices/clipserver/StillPixels.h"
#include "platform/egl/GLHeaders.h"
#include "platform/prompt/PromptService.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

using orvia::clipserver::CClipServerFile;
using orvia::clipserver::StillInfo;

// The destination chosen last, "File" before the first export.
int g_exportDestination = orvia::clipserver::kFileChannelIndex;

constexpr const char* kExportFileCode = "File";

orvia::PromptRequest ExportPrompt(const char* text, orvia::PromptButtons buttons, orvia::PromptIcon icon)
{
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(text);
    request.buttons = buttons;
    request.icon = icon;
    return request;
}

QString InfoText(const StillInfo& info, size_t index)
{
    return QString::fromStdString(info.texts[index]);
}

} // namespace

CClipServerExportDlg::CClipServerExportDlg(CMfcglView* target, QWidget* parent) : QDialog(parent), m_target(target)
{
    setWindowTitle(QStringLiteral("Clip Server Export"));
    auto* form = new QFormLayout(this);
    m_destination = new QComboBox(this);
    form->addRow(QStringLiteral("&Destination"), m_destination);
    m_stillId = new QLineEdit(this);
    form->addRow(QStringLiteral("&Still ID"), m_stillId);
    m_description = new QLineEdit(this);
    form->addRow(QStringLiteral("D&escription"), m_description);
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[static_cast<size_t>(i)] = new QLineEdit(this);
        form->addRow(QStringLiteral("Field &%1").arg(i + 1), m_fields[static_cast<size_t>(i)]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* exportButton = buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // With no canvas the dialog stays empty.
    if (!m_target)
        return;
    for (int i = 0; i < orvia::clipserver::kStillChannelCount; ++i)
        m_destination->addItem(QString::fromLatin1(orvia::clipserver::StillChannelAt(i).text));
    const StillInfo& latest = CClipServerFile::LatestInfo();
    m_stillId->setText(InfoText(latest, StillInfo::kStillId));
    m_description->setText(InfoText(latest, StillInfo::kDescription));
    for (int i = 0; i < kFieldCount; ++i)
        m_fields[static_cast<size_t>(i)]->setText(InfoText(latest, StillInfo::kFirstField + static_cast<size_t>(i)));
    m_destination->setCurrentIndex(g_exportDestination);
}

bool CClipServerExportDlg::CaptureCanvas(int32_t width, int32_t height, std::vector<uint8_t>* rgba)
{
    rgba->assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const int32_t before = m_target->GetCaptureCount();
    m_target->CapturePixels(width, height, rgba->data(), nullptr, nullptr, GL_RGBA, false, nullptr, false);
    return m_target->GetCaptureCount() != before;
}

bool CClipServerExportDlg::OnExport()
{
    if (!m_target)
        return false;
    g_exportDestination = m_destination->currentIndex();
    const char* code = orvia::clipserver::StillChannelAt(g_exportDestination).code;
    const std::string destination = code ? std::string(code) : std::string(kExportFileCode);
    CDeviceDialogWaitCursor waiting;
    const std::string stillId = m_stillId->text().toStdString();
    CClipServerFile still(stillId, 0);
    if (!code) {
        StillInfo existing;
        if (still.GetFileInfo(&existing) &&
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(ExportPrompt("File Exists, Overwrite?", orvia::PromptButtons::YesNo,
                                                                 orvia::PromptIcon::Question)) != orvia::IDYES)
            return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    still.GetStillSize(&width, &height);
    if (width == -1) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
            ExportPrompt("Failure Connecting To Clip Server", orvia::PromptButtons::OK, orvia::PromptIcon::Warning));
        return false;
    }
    still.Close();
    still.Connect(1);
    std::vector<uint8_t> captured;
    if (!CaptureCanvas(width, height, &captured))
        return false;
    const std::vector<uint8_t> converted = orvia::clipserver::CaptureToServerStill(captured.data(), width, height);
    StillInfo& latest = CClipServerFile::LatestInfo();
    latest.texts[StillInfo::kStillId] = stillId;
    for (int i = 0; i < kFieldCount; ++i)
        latest.texts[StillInfo::kFirstField + static_cast<size_t>(i)] =
            m_fields[static_cast<size_t>(i)]->text().toStdString();
    latest.texts[StillInfo::kDescription] = m_description->text().toStdString();
    // A numbered still is named by its Still ID; a channel by its code.
    const bool sent = still.TransferToQuelta(code ? destination : stillId, converted, width, height, &latest);
    if (sent)
        accept();
    return sent;
}
