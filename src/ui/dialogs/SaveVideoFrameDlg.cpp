#include "ui/dialogs/SaveVideoFrameDlg.h"

#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <array>

namespace {

struct VideoFrameFilter
{
    const char* label;
    const char* extension;
};

constexpr std::array<VideoFrameFilter, CSaveVideoFrameDlg::kFilterCount> kVideoFrameFilters = {{
    {"Bitmap Files (*.bmp)", "bmp"},
    {"JPEG Files (*.jpg)", "jpg"},
    {"TIFF Files (*.tif)", "tif"},
    {"TARGA Files (*.tga)", "tga"},
}};

// The dialog's own file-name field (the widget dialog names it so).
const char* const kVideoFrameNameEditName = "fileNameEdit";

} // namespace

CSaveVideoFrameDlg::CSaveVideoFrameDlg(QWidget* parent) : QFileDialog(parent)
{
    // The widget dialog: its OK text and file-name field are ours to set.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(QStringLiteral("Save Captured Frame"));
    setLabelText(QFileDialog::Accept, QStringLiteral("Save Frame"));
    QStringList filters;
    for (const VideoFrameFilter& filter : kVideoFrameFilters)
        filters << QString::fromLatin1(filter.label);
    setNameFilters(filters);
    if (const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>()) {
        const QString images = preferences->GetAssetPath(orvia::AssetKind::Images);
        if (!images.isEmpty())
            setDirectory(images);
    }
    ApplyFilterType();
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        OnTypeChange(static_cast<int32_t>(nameFilters().indexOf(filter)) + 1);
    });
}

QString CSaveVideoFrameDlg::ExtensionOf(int32_t filterIndex)
{
    if (filterIndex < 1 || filterIndex > kFilterCount)
        return QString();
    return QString::fromLatin1(kVideoFrameFilters[static_cast<size_t>(filterIndex - 1)].extension);
}

QLineEdit* CSaveVideoFrameDlg::FileNameEdit() const
{
    return findChild<QLineEdit*>(QString::fromLatin1(kVideoFrameNameEditName));
}

QString CSaveVideoFrameDlg::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

void CSaveVideoFrameDlg::OnTypeChange(int32_t filterIndex)
{
    if (filterIndex < 1 || filterIndex > kFilterCount)
        return;
    m_filterIndex = filterIndex;
    ApplyFilterType();
}

void CSaveVideoFrameDlg::ApplyFilterType()
{
    const QString extension = ExtensionOf(m_filterIndex);
    setDefaultSuffix(extension);
    QLineEdit* edit = FileNameEdit();
    if (!edit)
        return;
    // The typed name without its extension, then the format's.
    const QString title = QFileInfo(edit->text()).completeBaseName();
    if (!title.isEmpty())
        edit->setText(title + QLatin1Char('.') + extension);
}
