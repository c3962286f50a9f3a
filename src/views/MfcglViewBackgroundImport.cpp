// The canvas view's pictures as backgrounds and its 3D models replaced: a
// picture file becomes the background of the selected text window (unless
// text editing is locked) or of the canvas, centred or sized to fit, as one
// recorded line ("&Graphic File" on the Background menu, a picture dropped
// with Alt and placed in the stretch-or-centre popup, the automation's
// ImportFile); a 3D model object takes another model file in place of its
// own.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoSetBkg.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "views/ports/ImportFileChoice.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

namespace {

// Placements of a background picture: sized to fit (square pixels), centred.
constexpr int32_t kBackgroundSizeToFit = 0;
constexpr int32_t kBackgroundCentred = 1;
// The picture object's fit modes, as it draws itself: filling the
// rectangle, or at its own pixel size in the middle of it.
constexpr int32_t kBackgroundFitSizeToFit = 0;
constexpr int32_t kBackgroundFitCentred = 1;
constexpr double kBackgroundSquarePixels = 1.0;

} // namespace

CWindow2D* CMfcglView::Data::BackgroundTargetWindow() const
{
    if (textEditLocked || !document)
        return nullptr;
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = scene ? document->GetSelectedNode(scene) : nullptr;
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

// The picture becomes the background of the selected text window (unless
// text editing is locked) or of the canvas, sized to fit (placement 0,
// pixel aspect 1.0) or centred (1); recorded as a macro line (also for
// an empty path, which adds no picture). 0 when the picture could not
// be read (nothing changes), else 1.
int CMfcglView::ImportBackground(const QString& path, int32_t placement, bool asSequence)
{
    CTimelineDoc* document = m_state->document;
    if (!document)
        return 0;
    const bool centred = placement == kBackgroundCentred;
    CWindow2D* window = m_state->BackgroundTargetWindow();
    if (!path.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto image = std::make_unique<C2DObjectPrimitive>();
        image->SetFitMode(centred ? kBackgroundFitCentred : kBackgroundFitSizeToFit);
        if (m_pContext)
            EnsureContextCurrent();
        const bool loaded = image->LoadImage(path, 0);
        QApplication::restoreOverrideCursor();
        if (!loaded) {
            CLogger::Instance().Log(7, "Main", "The background picture %s could not be read",
                                    path.toUtf8().constData());
            return 0;
        }
        if (!centred)
            image->SetPixelAspect(kBackgroundSquarePixels);
        if (window) {
            ActivateTextWindow(window, true);
            if (!SetBackgroundWithUndo(std::move(image), CUndoSetBkg::kKindImage))
                return 0;
        } else {
            document->SetBackground(std::move(image), false);
        }
        m_state->InvalidateWhole();
    }
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ImportFile %1, %2")
                               .arg(centred ? QStringLiteral("otBkgCentered") : QStringLiteral("otBkgSizeToFit"),
                                    orvia::VBScriptString(path)));
    CLogger::Instance().Log(1, "Main", "Background %s %s%s", centred ? "centred" : "sized to fit",
                            path.toUtf8().constData(), asSequence ? " (sequence)" : "");
    return 1;
}

// Where the graphic file dialog starts: at the picture of the selected text
// window's active template background, else of its own background (unless
// text editing is locked); otherwise at the canvas's background picture.
QString CMfcglView::Data::BackgroundStartPath() const
{
    const auto pictureFile = [](CPrimitive* primitive) {
        auto* picture = dynamic_cast<C2DObjectPrimitive*>(primitive);
        return picture ? picture->GetPathAndFile() : QString();
    };
    if (CWindow2D* window = BackgroundTargetWindow()) {
        const QString templateFile = pictureFile(window->GetActiveTemplateBkg());
        return templateFile.isEmpty() ? pictureFile(window->GetBackgroundPrimitive()) : templateFile;
    }
    C2DObjectPrimitive* canvas = document ? document->GetBackgroundImage() : nullptr;
    return canvas ? canvas->GetPathAndFile() : QString();
}

// "&Graphic File": the picture the operator picks becomes the background,
// centred or sized to fit as the dialog's placement says.
void CMfcglViewCommands::OnGraphicFile(CMfcglView& view)
{
    orvia::views::IAssetFileChooser* chooser = orvia::Service<orvia::views::IAssetFileChooser>();
    if (!chooser || QApplication::activeModalWidget())
        return;
    bool centred = false;
    const QString path = chooser->ChooseBackgroundFile(&view, &centred, view.m_state->BackgroundStartPath());
    if (!path.isEmpty())
        view.ImportBackground(path, centred ? kBackgroundCentred : kBackgroundSizeToFit, false);
}

// The node's 3D model becomes the model of `path`: a node named after its
// old model's file takes the new file's name. A failure leaves the node as
// it was and says so. 1 in any case.
int CMfcglView::Replace3DObject(CNode* node, const QString& path)
{
    auto* object = node ? dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (object) {
        const QString oldTitle = QFileInfo(object->GetModelPathMember()).completeBaseName();
        if (m_pContext)
            EnsureContextCurrent();
        // A file that gives no model is reported by the object ("3D Object
        // replace failed"); the node stays as it was.
        if (object->ReplaceModel(path)) {
            if (QString::fromStdString(node->GetName()) == oldTitle)
                node->SetName(QFileInfo(path).completeBaseName());
            SnapNodeToGrid(node);
        }
    }
    if (node && m_state->document) {
        const bool selected = m_state->document->GetSelectedNode() == node;
        m_state->document->UpdateAllViews(nullptr, selected ? orvia::hint::kSelectNode : orvia::hint::kContentReplaced,
                                          node);
    }
    m_state->InvalidateWhole();
    return 1;
}
