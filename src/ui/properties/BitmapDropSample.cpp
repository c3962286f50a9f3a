#include "ui/properties/BitmapDropSample.h"

#include "objects2d/ports/StillStore.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

namespace orvia::ui {

namespace {
constexpr const char* kDropSampleStillSource = "Quelta";
constexpr int32_t kDropSampleStillFormat = 0;
constexpr int32_t kDropSampleStillOption = 0;
} // namespace

QString CBitmapDropSample::PictureFile(const DroppedAsset& asset)
{
    if (asset.location != QLatin1String(kDropSampleStillSource))
        return asset.location;
    const std::string name = asset.name.toStdString();
    std::unique_ptr<IStillStoreFile> still = OpenStillStoreFile(name, kDropSampleStillOption);
    const uint8_t* pixels = still ? still->GetImageData(kDropSampleStillFormat) : nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (still)
        still->GetSize(&width, &height);
    if (!pixels || width <= 0 || height <= 0) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(QStringLiteral("Quelta File Does Not Exist"), MB_OK));
        return QString();
    }
    // The still's rows: R, G, B, A bytes, top first.
    const QImage picture(pixels, width, height, width * 4, QImage::Format_RGBA8888);
    const QString file =
        QDir(QDir::tempPath()).filePath(QString::fromStdString(still->Hostname() + "." + name) + QStringLiteral(".png"));
    return picture.save(file, "PNG") ? file : QString();
}

CBitmapDropSample::CBitmapDropSample(QWidget* control) : QWidget(control)
{
    setObjectName(QString::number(kControlId));
    // It shows nothing of its own: the control beneath shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    setGeometry(control->rect());
    control->installEventFilter(this);
}

bool CBitmapDropSample::Takes(const QMimeData* data)
{
    return data && HasDroppedAsset(*data);
}

bool CBitmapDropSample::Drop(const QMimeData* data)
{
    if (!Takes(data))
        return false;
    const std::optional<DroppedAsset> asset = ReadDroppedAsset(*data);
    if (!asset)
        return false;
    if (m_dropped)
        m_dropped(*asset);
    return true;
}

bool CBitmapDropSample::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void CBitmapDropSample::dragEnterEvent(QDragEnterEvent* event)
{
    if (Takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CBitmapDropSample::dragMoveEvent(QDragMoveEvent* event)
{
    if (Takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CBitmapDropSample::dropEvent(QDropEvent* event)
{
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Drop(event->mimeData());
}

} // namespace orvia::ui
