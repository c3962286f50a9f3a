// The canvas view's imports of pictures and objects: a graphic file (on a
// new node, or embedded into the selected text window), a picture pasted
// from the clipboard, a data object, a picture card, a 3D object file. Each new node is
// named, keyed at the current frame, recorded for undo and selected.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "templates3d/template/Template3D.h"
#include "views/ports/ImportFileChoice.h"
#include "views/ports/Templates3D.h"

#include "views/CanvasViewMessages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kImportAtCurrentFrame = -1;
constexpr int32_t kImportDefaultEnd = -1;
// A picture of this name is never embedded into a text window.
const char* const kImportNeverEmbedded = "TVObject";
const char* const kImportPasteFailedText = "Format not supported; Could not create object!";
// The embed question is asked only while this preference is 1.
const char* const kImportConfirmSection = "Preference";
const char* const kImportConfirmEntry = "CONFIRM_EMBEDDED_IMAGES";
constexpr int kImportConfirmAsk = 1;
// The pool's load options for counting a file's layers.
constexpr uint32_t kImportLayerLoadOptions = 0x42;
// The placements of ImportBackground: stretched over the canvas, centred.
constexpr int32_t kImportStretchedBackground = 0;
constexpr int32_t kImportCentredBackground = 1;

bool ImportWindowTakesPictures(const CWindow2D& window)
{
    const int32_t kind = window.GetKind();
    return kind != CWindow2D::kClock && kind != CWindow2D::kTimerUp && kind != CWindow2D::kTimerDown &&
           kind != CWindow2D::kSpline;
}

} // namespace

CNode* CMfcglView::Data::AddImportedNode(std::unique_ptr<CPrimitive> object, const QString& name, bool noPlacement)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!object || !scene || !document)
        return nullptr;
    CNode* node =
        owner.CreateNode(object.get(), name, 0.0, 0.0, 1.0, 1.0, true, kImportAtCurrentFrame, kImportDefaultEnd,
                         noPlacement);
    if (!node)
        return nullptr;
    object.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        document->SelectNode(node, true, false, false, scene);
        UpdateEndFrame();
        InvalidateWhole();
    }
    node->Release();
    return added ? node : nullptr;
}

CMfcglView::Data::EmbedCandidates CMfcglView::Data::FindEmbedCandidates() const
{
    EmbedCandidates found;
    CSceneGraph* scene = owner.GetCurrentScene();
    found.selected = scene && document ? document->GetSelectedNode(scene) : nullptr;
    auto* window = found.selected ? dynamic_cast<CWindow2D*>(found.selected->GetPrimitive()) : nullptr;
    if (window && ImportWindowTakesPictures(*window) && window->IsVisible() &&
        found.selected->IsFrameInRange(owner.GetCurrentFrame()))
        found.window = window;
    if (orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>()) {
        found.templ = owner.GetActiveTemplate();
        if (!found.templ && found.selected)
            found.templ = templates->TemplateOfNode(*found.selected);
    }
    return found;
}

int32_t CMfcglView::Data::AskToEmbed(const QString& what, const EmbedCandidates& candidates) const
{
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QString::fromLatin1(kImportConfirmSection),
                                                 QString::fromLatin1(kImportConfirmEntry),
                                                 kImportConfirmAsk) != kImportConfirmAsk)
        return orvia::IDYES;
    // The question names the text window's node, else the template's.
    const CNode* named = candidates.window ? candidates.selected
                                           : (candidates.templ ? candidates.templ->GetOwnerNode() : nullptr);
    orvia::PromptRequest request;
    request.text = QStringLiteral("Embed %1 in \"%2\"?\n(Select No to add to scene, Cancel to Abort)")
                       .arg(what, named ? QString::fromStdString(named->GetName()) : QStringLiteral("text"));
    request.buttons = orvia::PromptButtons::YesNoCancel;
    request.icon = orvia::PromptIcon::Question;
    request.defaultAnswer = orvia::IDYES;
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// `recordImport` false: no "ImportFile otImage" line (a layer of an
// import that recorded its own).
// A graphic file through the image readers: embedded as an element into
// the selected text window when it takes pictures (not clocks, timers
// or spline windows; never a picture named "TVObject"), after the
// question "Embed image in ..." while "CONFIRM_EMBEDDED_IMAGES" is 1
// (No adds it to the scene, Cancel nothing); otherwise on a new node
// named `name`, or after the file. The image object, or null when
// nothing was added (a file that does not load says nothing here).
C2DObjectPrimitive* CMfcglView::ImportImage(const QString& path, const QString& name, bool recordImport)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || !m_state->document || path.isEmpty())
        return nullptr;
    if (m_pContext)
        EnsureContextCurrent();
    // The selected text window may take the picture as an element, the 3D
    // template under edit (or the selected one) into its text.
    Data::EmbedCandidates candidates = m_state->FindEmbedCandidates();
    const bool neverEmbedded = name.compare(QLatin1String(kImportNeverEmbedded), Qt::CaseInsensitive) == 0;
    if (neverEmbedded)
        candidates.window = nullptr;
    CWindow2D* window = candidates.window;
    C3DTemplate* candidate = candidates.templ;
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    bool embed = candidates.Any();
    if (embed) {
        const int32_t answer = m_state->AskToEmbed(QStringLiteral("image"), candidates);
        if (answer == orvia::IDCANCEL)
            return nullptr;
        embed = answer == orvia::IDYES;
    }
    // Into the template: its text takes the picture, no image object.
    if (embed && candidate) {
        if (templates->InsertImage(*candidate, path))
            m_state->InvalidateWhole();
        else
            CLogger::Instance().Log(7, "Main", "%s was not embedded into the template", path.toUtf8().constData());
        return nullptr;
    }

    // The new object is in no scene yet: the file is read as given.
    auto image = std::make_unique<C2DObjectPrimitive>();
    if (!image->SetImageFile(path, false))
        return nullptr;
    if (recordImport && orvia::IsMacroRecording())
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ImportFile otImage, \"%1\"").arg(path));
    C2DObjectPrimitive* raw = image.get();
    if (embed) {
        int32_t width = 0;
        int32_t height = 0;
        image->GetFirstImageSize(&width, &height);
        if (!window->InsertPicture(std::move(image), width, height))
            return nullptr;
        RecordTextUndo(window, 0);
        window->MarkContentChanged();
        // In a window whose characters animate, the picture gets its node too.
        m_state->RefreshEmbeddedNodes(window, raw);
        m_state->InvalidateWhole();
        return raw;
    }
    // A node named after the file (the part after its last backslash or
    // slash) unless a name is given.
    QString nodeName = name;
    if (nodeName.isEmpty()) {
        const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        nodeName = path.mid(cut + 1);
    }
    if (orvia::IsMacroRecording())
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name \"%1\"").arg(nodeName));
    return m_state->AddImportedNode(std::move(image), nodeName) ? raw : nullptr;
}

intptr_t CMfcglViewCommands::OnAddImageFile(CMfcglView& view, uintptr_t asObject,
                                            const orvia::views::ImageFileRequest* request)
{
    if (!request)
        return 0;
    const QString path = QDir(request->folder).filePath(request->file);
    if (asObject != 0)
        view.ImportImage(path, QString());
    else
        view.ImportFileByName(path.toUtf8().constData(), CMfcglView::kImportFileBackgroundFitted, 0);
    return 1;
}

// The picture imports by kind (the automation object types): an image
// object, or the background centred or sized to fit (`asSequence`: a
// numbered sequence of pictures). Each records its macro line. 1 when
// the picture was imported, 0 when it could not be read or the kind is
// no picture import.
int CMfcglView::ImportFile(const QString& path, int32_t kind, int32_t asSequence)
{
    switch (kind) {
    case kImportFileImage:
        return ImportImage(path, QString()) ? 1 : 0;
    case kImportFileBackgroundCentred:
        return ImportBackground(path, kImportCentredBackground, asSequence != 0);
    case kImportFileBackgroundFitted:
        return ImportBackground(path, kImportStretchedBackground, asSequence != 0);
    default:
        CLogger::Instance().Log(7, "Main", "Import of %s: kind %d is no picture import", path.toUtf8().constData(),
                                kind);
        return 0;
    }
}

// ImportFile for a file name in 8-bit text (UTF-8); 0 for none.
int CMfcglView::ImportFileByName(const char* name, int32_t kind, int32_t asSequence)
{
    if (!name)
        return 0;
    // File names are bytes on Linux, UTF-8 by convention.
    return ImportFile(QString::fromUtf8(name), kind, asSequence);
}

// A picture from the clipboard on a new node "Graphic"; a clipboard
// without a readable picture says "Format not supported; Could not
// create object!" and adds nothing.
bool CMfcglView::PasteGraphic()
{
    if (m_pContext)
        EnsureContextCurrent();
    auto image = std::make_unique<C2DObjectPrimitive>();
    if (!image->PasteFromClipboard()) {
        orvia::PromptRequest request;
        request.text = QString::fromLatin1(kImportPasteFailedText);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    return m_state->AddImportedNode(std::move(image), QStringLiteral("Graphic")) != nullptr;
}

// A data object on a new node named "Data Object <n>", the first n
// from 1 that no node of the scene bears, its targets collected from the
// scene and its On Update command on; S_OK, E_FAIL without a scene or
// node, or, when openSource asks for its data source to be chosen and
// opened first (the data source dialog), the failure of that open
// (E_ABORT for Cancel; nothing is placed then).
orvia::HRESULT CMfcglView::InsertDataObject(bool openSource)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return orvia::E_FAIL;
    auto object = std::make_unique<DataObjectPrimitive>();
    DataObjectPrimitive* data = object.get();
    object->Refresh();
    // Opening the source is the second set-up step: an object whose source
    // does not open is not placed, and the caller gets the reason.
    if (openSource) {
        const orvia::HRESULT opened = object->OpenDataSource();
        if (orvia::Failed(opened))
            return opened;
    }
    // The first "Data Object <n>" from 1 up that no node of the scene bears.
    QString name;
    for (int32_t number = 1;; ++number) {
        name = QStringLiteral("Data Object %1").arg(number);
        if (!scene->FindNodeW(name, nullptr))
            break;
    }
    if (!m_state->AddImportedNode(std::move(object), name, true))
        return orvia::E_FAIL;
    // The targets are the scene's elements, so they are collected once the
    // object is in the scene; its configuration is kept with it from then on.
    data->RefreshTargets();
    if (openSource)
        data->StoreConfiguration();
    data->EnableOnUpdateCommand();
    return orvia::S_OK;
}

bool CMfcglView::Data::InsertVideoObject()
{
    if (!owner.GetCurrentScene())
        return false;
    const bool wasCurrent = owner.IsContextCurrent();
    if (owner.m_pContext)
        owner.EnsureContextCurrent();
    // Built with its square, material and vertex buffer in the view's
    // context, then sized in it to the view it is inserted in.
    auto card = std::make_unique<CPicturePrimitive>(true);
    CPicturePrimitive* raw = card.get();
    const bool added = AddImportedNode(std::move(card), QStringLiteral("Video Object"), true) != nullptr;
    if (added) {
        raw->FitToViewport();
        raw->ResizeTarget();
        InvalidateWhole();
    }
    if (!wasCurrent && owner.IsContextCurrent())
        owner.ReleaseContext(true);
    return added;
}

void CMfcglViewCommands::OnInsertVideoObject(CMfcglView& view)
{
    view.m_state->InsertVideoObject();
}

// "Import Graphic", "Import a 3D Object from file" (recorded): the file
// the operator picks is imported. "Create a data object": the operator
// chooses its source, then it is placed.
void CMfcglViewCommands::OnImportGraphic(CMfcglView& view)
{
    orvia::views::IAssetFileChooser* chooser = orvia::Service<orvia::views::IAssetFileChooser>();
    const QString file = chooser ? chooser->ChooseAssetFile(orvia::views::IAssetFileChooser::Kind::Graphic, &view)
                                 : QString();
    if (file.isEmpty())
        return;
    // A file of several layers comes in layer by layer.
    if (orvia::ServiceOrDefault<CTextureManager>().GetLayerCount(file, kImportLayerLoadOptions) > 1) {
        ImportPhotoshopLayers(view, file, QFileInfo(file).completeBaseName(), false);
        return;
    }
    if (!view.ImportImage(file, QString()))
        CLogger::Instance().Log(7, "Main", "Import of %s added nothing", file.toUtf8().constData());
}

void CMfcglView::OnImport3DObject()
{
    orvia::views::IAssetFileChooser* chooser = orvia::Service<orvia::views::IAssetFileChooser>();
    const QString file = chooser ? chooser->ChooseAssetFile(orvia::views::IAssetFileChooser::Kind::Object3D, this)
                                 : QString();
    if (file.isEmpty() || !Import3DObject(file, chooser->ChoseTriangleStrips()))
        return;
    if (orvia::IsMacroRecording())
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ImportFile ot3DObj, \"%1\"").arg(file));
}

void CMfcglViewCommands::OnInsertDataObject(CMfcglView& view)
{
    // The operator chooses the source first; Cancel places nothing.
    const orvia::HRESULT result = view.InsertDataObject(true);
    if (orvia::Failed(result) && result != orvia::E_ABORT)
        CLogger::Instance().Log(7, "Main", "Data object not inserted: its data source did not open");
}

// "Preview Data": every data object of the current scene shows its
// first record (with the view's context current), then the view is
// drawn again. Enabled while the scene holds a data object.
void CMfcglViewCommands::OnPreviewData(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!scene)
        return;
    if (view.m_pContext)
        view.EnsureContextCurrent();
    scene->PreviewDataObjects(true);
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUpdatePreviewData(CMfcglView& view, orvia::cmd::CommandState& state)
{
    const CSceneGraph* scene = view.GetCurrentScene();
    state.enabled = scene && scene->FindNodeByPrimitiveId(orvia::ptype::DataObject, nullptr, nullptr) != nullptr;
}
