// The canvas view's drops. A picture dropped on the canvas, from the file
// manager (one local file) or from an asset window (UWM_ASSET_DROPPED:
// a file or a still of the clip server), becomes a new image object at
// the drop point, replaces the picture of the image object it fell on, or
// with Ctrl gives the object it fell on a new image (one undo step). With
// Alt held it is kept and the stretch-or-centre popup asks how it becomes
// the background; its answer imports it. A model file dropped on a
// selected 3D model object replaces its model.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoReplaceImage.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/safety/LivenessToken.h"
#include "views/CanvasViewMessages.h"
#include "views/ports/DroppedPicturePlacement.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int32_t kDropStretchToFit = 0;
// The source of a clip-server still (case-sensitive).
const char* const kDropStillSource = "Quelta";
// Depth of a dropped object.
constexpr double kDropDepth = -2.0;
// Above this lock level an object takes no drop while objects are locked.
constexpr int32_t kDropMostLockLevel = 2;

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

bool IsDroppedModelFile(const QString& path)
{
    for (const char* extension : {".obj", ".3ds", ".prj", ".3do"}) {
        if (orvia::HasModelExtension(path, extension))
            return true;
    }
    return false;
}

// A picture by its content (a file that is no picture adds nothing).
bool IsDroppedPicture(const QString& path)
{
    return QMimeDatabase().mimeTypeForFile(path).name().startsWith(QLatin1String("image/"));
}

// The part of a path after its last folder separator (both kinds).
QString DropFileName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// A file's name without folder and extension.
QString DropBaseName(const QString& path)
{
    const QString name = DropFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The wait cursor for the whole of a drop.
class DropWaitCursor
{
public:
    DropWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DropWaitCursor() { QApplication::restoreOverrideCursor(); }
    DropWaitCursor(const DropWaitCursor&) = delete;
    DropWaitCursor& operator=(const DropWaitCursor&) = delete;
};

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
    // A model file dropped while a 3D model object is selected replaces
    // that object's model.
    CSceneGraph* scene = GetCurrentScene();
    CNode* selected = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    if (!path.isEmpty() && selected && dynamic_cast<C3DObjectPrimitive*>(selected->GetPrimitive()) &&
        IsDroppedModelFile(path)) {
        event->acceptProposedAction();
        Replace3DObject(selected, path);
        return;
    }
    if (path.isEmpty() || !scene || !IsDroppedPicture(path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The object under the drop point takes it, else the empty canvas.
    const QPoint at = m_state->ViewToCanvas(event->position()).toPoint();
    const int32_t hit = PickObjectAt(at.x(), at.y(), 0);
    CNode* target = hit > kSceneNodeId ? scene->GetNodeById(hit) : nullptr;
    OnAssetDropped(target, orvia::views::AssetDrop{QString(), path}, event->modifiers(), at);
}

// A picture dropped at a canvas point (canvas pixels) with the keys
// held: with Alt it waits for the stretch-or-centre popup; on the empty
// canvas (no target) a new image object there at depth -2.0; with Ctrl
// on an object that object's new image (one undo step, renamed after
// the asset); on an image object its picture replaced (one undo step
// unless the file is the same, which reloads it; an object named after
// its old file takes the new name). Nothing while objects are locked
// and there is no target or its lock level is above 2. True when
// something changed.
bool CMfcglView::OnAssetDropped(CNode* target, const orvia::views::AssetDrop& asset, Qt::KeyboardModifiers keys,
                                const QPoint& at)
{
    DropWaitCursor waiting;
    if (CNode::IsRestrictedEditing() && (!target || target->GetEditLevel() > kDropMostLockLevel))
        return false;
    const bool still = asset.source == QLatin1String(kDropStillSource);
    if (keys & Qt::AltModifier) {
        m_state->droppedGraphic = still ? asset.name : asset.source;
        m_state->droppedStill = still;
        OpenStretchCenterPopup();
        return true;
    }
    // The object's name: the asset's, else the file's name without its
    // folder and extension.
    QString objectName = asset.name;
    if (objectName.isEmpty() && !still)
        objectName = DropBaseName(asset.source);
    bool changed = false;
    if (!target)
        changed = m_state->DropAsNewImage(asset, objectName, still, at);
    else if (keys & Qt::ControlModifier)
        changed = m_state->DropAsNewPrimitive(*target, asset, still);
    else
        changed = m_state->DropOnImage(*target, asset, objectName, still);
    // The dialogs that show the object read it again: its picture changed,
    // or after a Ctrl-drop it is another object (the one they showed now
    // lives in the undo step).
    if (changed && target && target == m_state->dialogNode)
        m_state->AttachDialogsTo(target->GetPrimitive());
    m_state->InvalidateWhole();
    return changed;
}

bool CMfcglView::Data::DropAsNewImage(const orvia::views::AssetDrop& asset, const QString& objectName, bool still,
                                      const QPoint& at)
{
    // The selection is let go of, so that the picture becomes an object of
    // its own rather than an element of a selected window.
    document->SetCurrentNode(nullptr);
    CNode* node = nullptr;
    if (still) {
        owner.EnsureContextCurrent();
        auto image = std::make_unique<C2DObjectPrimitive>();
        if (!image->LoadFromStillServer(asset.name.toStdString()))
            return false;
        node = AddImportedNode(std::move(image), objectName);
    } else if (C2DObjectPrimitive* image = owner.ImportImage(asset.source, objectName)) {
        node = image->GetOwnerNode();
    }
    if (!node)
        return false;
    if (node->GetParent())
        return true;
    owner.ScreenToInsertPoint(at.x(), at.y());
    const int32_t frame = owner.GetCurrentFrame();
    node->SetKeyFrame(orvia::attr::XPosition, frame, insertPoint[0], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, frame, insertPoint[1], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, frame, kDropDepth, 0, 0, nullptr, false);
    ApplyInsertOffsets(node);
    if (insertPoint[0] != 0.0 || insertPoint[1] != 0.0)
        document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
    return true;
}

bool CMfcglView::Data::DropAsNewPrimitive(CNode& target, const orvia::views::AssetDrop& asset, bool still)
{
    owner.EnsureContextCurrent();
    auto image = std::make_unique<C2DObjectPrimitive>();
    // A picture that does not load leaves the object as it was.
    if (still ? !image->LoadFromStillServer(asset.name.toStdString()) : !image->SetImageFile(asset.source, false))
        return false;
    const QString name = asset.name.isEmpty() ? DropFileName(asset.source) : asset.name;
    auto event = std::make_unique<CUndoReplaceImage>(&target, QString(), name, false);
    // The effect attached to the old picture goes with the new one, and
    // back again with the undo step.
    event->SetCarriesImageEffect(HandOverImageEffect(target.GetPrimitive(), image.get()));
    event->SetKeptPrimitive(std::unique_ptr<CPrimitive>(target.SetPrimitive(image.release())));
    document->RecordUndoEvent(std::move(event));
    target.SetName(name);
    document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, &target);
    ApplyInsertOffsets(&target);
    return true;
}

bool CMfcglView::Data::DropOnImage(CNode& target, const orvia::views::AssetDrop& asset, const QString& objectName,
                                   bool still)
{
    auto* image = dynamic_cast<C2DObjectPrimitive*>(target.GetPrimitive());
    if (!image || image->GetTypeId() != orvia::ptype::Image2D)
        return false;
    const QString oldFile = image->GetPathAndFile();
    const bool sameFile = !still && oldFile.compare(asset.source, Qt::CaseInsensitive) == 0;
    owner.EnsureContextCurrent();
    auto event = std::make_unique<CUndoReplaceImage>(&target, oldFile, asset.source, true);
    if (CSceneGraph* scene = target.GetScene())
        scene->ClearQueuedNames();
    const bool loaded =
        still ? image->LoadFromStillServer(asset.name.toStdString()) : image->SetImageFile(asset.source, true);
    if (loaded && !sameFile)
        document->RecordUndoEvent(std::move(event));
    if (loaded && sameFile)
        image->ReloadImage();
    if (loaded && !objectName.isEmpty() &&
        target.GetNodeName().compare(DropBaseName(oldFile), Qt::CaseInsensitive) == 0) {
        target.SetName(objectName);
        document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, &target);
    }
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Element(%1).Element(0).Filename = %2")
                               .arg(orvia::VBScriptString(target.GetNodeName()), orvia::VBScriptString(asset.source)));
    return loaded;
}

// The stretch-or-centre popup for the Alt-dropped picture (MfcglViewDrops.cpp).
void CMfcglView::OpenStretchCenterPopup()
{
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

// The stretch-or-centre popup's answer for the picture the view kept
// from an Alt-drop; 0.
int CMfcglView::OnStretchCenterChosen(int32_t placement, bool asSequence)
{
    const QString path = m_state->droppedGraphic;
    m_state->droppedGraphic.clear();
    // A clip-server still has no file to import as the background.
    if (!path.isEmpty() && !m_state->droppedStill)
        ImportBackground(path, placement, asSequence);
    m_state->droppedStill = false;
    return 0;
}

// UWM_ASSET_DROPPED: the drop at the pointer with the keys held now; 0.
intptr_t CMfcglView::OnAssetDropMessage(const orvia::views::AssetDropRequest* request)
{
    if (!request)
        return 0;
    CNode* target = nullptr;
    if (request->target) {
        const std::shared_ptr<orvia::LivenessToken> alive = request->alive.lock();
        CSceneGraph* scene = GetCurrentScene();
        // A node that went, or left the canvas's scene, takes nothing.
        if (!alive || !alive->IsAlive() || !scene || !scene->ContainsNode(request->target))
            return 0;
        target = request->target;
    }
    const QPoint at = m_state->ViewToCanvas(QPointF(mapFromGlobal(QCursor::pos()))).toPoint();
    OnAssetDropped(target, request->asset, QGuiApplication::queryKeyboardModifiers(), at);
    return 0;
}
