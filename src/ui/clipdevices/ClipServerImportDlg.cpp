#include "ui/clipdevices/ClipServerImportDlg.h"

#include "ui/clipdevices/DeviceDialogWaitCursor.h"

#include "devices/clipserver/ClipServerFile.h"
#include "devices/clipserver/StillPixels.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using orvia::clipserver::CClipServerFile;
using orvia::clipserver::StillInfo;

// The source a still of the server names in an asset drop.
constexpr const char* kImportStillSource = "Quelta";

} // namespace

CClipServerImportDlg::CClipServerImportDlg(CMfcglView* target, QWidget* parent) : QDialog(parent), m_target(target)
{
    setWindowTitle(QStringLiteral("Clip Server Import"));
    auto* form = new QFormLayout(this);
    m_source = new QComboBox(this);
    for (int i = 0; i < orvia::clipserver::kStillChannelCount; ++i)
        m_source->addItem(QString::fromLatin1(orvia::clipserver::StillChannelAt(i).text));
    form->addRow(QStringLiteral("&Source"), m_source);
    m_stillId = new QLineEdit(this);
    form->addRow(QStringLiteral("S&till ID"), m_stillId);
    m_asObject = new QRadioButton(QStringLiteral("Insert as &Object"), this);
    m_asBackground = new QRadioButton(QStringLiteral("Insert as &Background"), this);
    form->addRow(m_asObject);
    form->addRow(m_asBackground);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* importButton = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::ActionRole);
    connect(importButton, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_stillId->setText(QString::fromStdString(CClipServerFile::LatestInfo().texts[StillInfo::kStillId]));
    m_asBackground->setChecked(true);
    m_source->setCurrentIndex(0);
}

std::string CClipServerImportDlg::StillName() const
{
    return orvia::clipserver::StillChannelCode(m_source->currentIndex(), m_stillId->text().toStdString());
}

bool CClipServerImportDlg::SetAsBackground(const std::string& name)
{
    CClipServerFile still(name, 0);
    const uint8_t* pixels = still.GetImageData(0);
    int32_t width = 0;
    int32_t height = 0;
    still.GetSize(&width, &height);
    if (!pixels)
        return false;
    const std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return m_target->SetPixelBackground(rgba, width, height, 4, false);
}

CClipServerImportDlg::ImportResult CClipServerImportDlg::OnImport()
{
    CDeviceDialogWaitCursor waiting;
    if (!m_target)
        return ImportResult::Nothing;
    const std::string name = StillName();
    CClipServerFile still(name, 0);
    StillInfo info;
    if (!still.GetFileInfo(&info) || info.texts[StillInfo::kStillId].empty())
        return ImportResult::Nothing;
    if (m_asObject->isChecked()) {
        const QString text = QString::fromStdString(name);
        const QPoint centre = m_target->rect().center();
        return m_target->OnAssetDropped(nullptr, orvia::views::AssetDrop{text, QString::fromLatin1(kImportStillSource)},
                                        Qt::NoModifier, centre)
                   ? ImportResult::Object
                   : ImportResult::Nothing;
    }
    return SetAsBackground(name) ? ImportResult::Background : ImportResult::Nothing;
}
