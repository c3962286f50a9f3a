// The canvas view's background from a dropped picture: a picture file
// dropped with Alt held is kept and the stretch-or-centre popup asks how it
// becomes the background; its answer imports it.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/DroppedPicturePlacement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace {

constexpr int32_t kDropStretchToFit = 0;
// The image object's fit modes (its script constants).
constexpr int32_t kDropFitCentred = 0;
constexpr int32_t kDropFitSizeToFit = 1;
constexpr double kDropSquarePixels = 1.0;

// The one local file a drag carries, or empty.
QString DroppedLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

void CMfcglView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMfcglView::dropEvent(QDropEvent* event)
{
    const QString path = DroppedLocalFile(event->mimeData());
    if (path.isEmpty() || !(event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_state->droppedGraphic = path;
    orvia::views::IStretchCenterDialog* popup = orvia::Service<orvia::views::IStretchCenterDialog>();
    if (!popup) {
        OnStretchCenterChosen(kDropStretchToFit, false);
        return;
    }
    QPointer<CMfcglView> view(this);
    popup->Open(this, 0, [view](int32_t placement, intptr_t value) {
        if (view)
            view->OnStretchCenterChosen(placement, value != 0);
    });
}

int CMfcglView::OnStretchCenterChosen(int32_t placement, bool asSequence)
{
    const QString path = m_state->droppedGraphic;
    m_state->droppedGraphic.clear();
    if (!path.isEmpty())
        ImportBackground(path, placement, asSequence);
    return 0;
}

int CMfcglView::ImportBackground(const QString& path, int32_t placement, bool asSequence)
{
    CTimelineDoc* document = m_state->document;
    if (!document || path.isEmpty())
        return 0;
    const bool stretch = placement == kDropStretchToFit;
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetFitMode(stretch ? kDropFitSizeToFit : kDropFitCentred);
    if (m_pContext)
        EnsureContextCurrent();
    if (!image->LoadImage(path, 0)) {
        CLogger::Instance().Log(7, "Main", "The background picture %s could not be read", path.toUtf8().constData());
        return 0;
    }
    if (stretch)
        image->SetPixelAspect(kDropSquarePixels);
    document->SetBackground(std::move(image), false);
    m_state->InvalidateWhole();
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ImportFile %1, %2")
                               .arg(stretch ? QStringLiteral("otBkgSizeToFit") : QStringLiteral("otBkgCentered"),
                                    orvia::VBScriptString(path)));
    CLogger::Instance().Log(1, "Main", "Background %s %s%s", stretch ? "stretched to fit" : "centred",
                            path.toUtf8().constData(), asSequence ? " (sequence)" : "");
    return 1;
}
