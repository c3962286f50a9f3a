// The canvas view's inserts and imports by the automation's object types
// (the scene proxy's InsertObject and ImportFile): each type goes to the
// view operation the operator's command uses, so a client gets what the
// command makes (its name, undo step, macro line and selection). A movie
// (type 14) goes on a new selected node "Media--" and the movie's name with
// the movie's own values, as the media command without its dialog.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

#include <array>
#include <memory>

namespace {

// The object types (the prelude's "ot" names).
enum ObjectType : int32_t
{
    kTypeText = 0,
    kTypeCrawl = 1,
    kTypeRoll = 2,
    kTypeTypeOn = 3,
    kTypeClock = 4,
    kTypeTimer = 5,
    kTypeImage = 6,
    kTypeBackgroundCentred = 7,
    kTypeBackgroundSizeToFit = 8,
    kType3DObject = 11,
    kTypeTimerUp = 12,
    kTypeTimerDown = 13,
    kTypeMovie = 14,
    kType3DTemplate = 15,
    kTypeSplineWindow = 16,
    kType3DRoll = 17,
    kType3DCrawl = 18,
    kType3DTypeOn = 19,
    kTypePluginObject = 20,
    kTypeLayeredImage = 21,
    kTypeAutoSpacing = 22,
    kTypeDataObject = 23,
    kTypePicture = 24,
};

// The 3D template kinds of the view's insert.
constexpr int32_t kObjectTemplateText = 0;
constexpr int32_t kObjectTemplateCrawl = 1;
constexpr int32_t kObjectTemplateRoll = 2;
constexpr int32_t kObjectTemplateTypeOn = 3;
// The views hear of a new auto-spacing group as of a changed priority.
constexpr uint32_t kObjectHintGroupMade = 4;

// The text-window kind of an object type; -1 for none.
int32_t ObjectWindowKind(int32_t type)
{
    switch (type) {
    case kTypeText: return CWindow2D::kText;
    case kTypeCrawl: return CWindow2D::kCrawl;
    case kTypeRoll: return CWindow2D::kRoll;
    case kTypeTypeOn: return CWindow2D::kTypeOn;
    case kTypeClock: return CWindow2D::kClock;
    case kTypeTimer:
    case kTypeTimerUp: return CWindow2D::kTimerUp;
    case kTypeTimerDown: return CWindow2D::kTimerDown;
    case kTypeSplineWindow: return CWindow2D::kSpline;
    default: return -1;
    }
}

// The 3D template kind of an object type; -1 for none.
int32_t ObjectTemplateKind(int32_t type)
{
    switch (type) {
    case kType3DTemplate: return kObjectTemplateText;
    case kType3DCrawl: return kObjectTemplateCrawl;
    case kType3DRoll: return kObjectTemplateRoll;
    case kType3DTypeOn: return kObjectTemplateTypeOn;
    default: return -1;
    }
}

// The asset folder kind an import takes a bare name from.
QString ObjectAssetKind(int32_t type)
{
    switch (type) {
    case kType3DObject: return QStringLiteral("3D OBJECTS");
    case kTypeMovie: return QStringLiteral("MOVIES");
    default: return QStringLiteral("IMAGES");
    }
}

} // namespace

// The object types of the automation's InsertObject and ImportFile
// (otText 0 to otPicture 24, as the macro prelude names them).
// InsertObjectOfType: a text window (0 to 5, 12, 13, 16), a 3D template
// (15, 17 to 19), the auto-spacing group around the selected node (22),
// a data object (23) or a video object (24); true when something was
// made. Any other type makes nothing.
bool CMfcglView::InsertObjectOfType(int32_t type)
{
    if (const int32_t kind = ObjectWindowKind(type); kind >= 0)
        return InsertObject(kind, nullptr, nullptr, 0) != nullptr;
    if (const int32_t kind = ObjectTemplateKind(type); kind >= 0)
        return Insert3DTemplate(kind) != nullptr;
    switch (type) {
    case kTypeAutoSpacing: {
        CSceneGraph* scene = GetCurrentScene();
        CTimelineDoc* document = m_state->document;
        CNode* selected = scene && document ? document->GetSelectedNode(scene) : nullptr;
        CPrimitive* made = selected ? scene->CreateAutoSpacingGroup(selected->GetPrimitive()) : nullptr;
        auto* group = dynamic_cast<CAutoSpacingPrimitive*>(made);
        if (!group)
            return false;
        MakeCurrent();
        bool changed = false;
        group->UpdateLayout(&changed);
        document->UpdateAllViews(nullptr, kObjectHintGroupMade, group->GetOwnerNode());
        return true;
    }
    case kTypeDataObject:
        return InsertDataObject(false) == orvia::S_OK;
    case kTypePicture:
        return m_state->InsertVideoObject();
    default:
        return false;
    }
}

// ImportFileOfType: a picture (6), a background centred (7) or sized to
// fit (8), a 3D model (11) or a layered picture (21); a bare name is
// taken from the type's asset folder. True when the file was imported.
// Any other type imports nothing.
bool CMfcglView::ImportFileOfType(int32_t type, const QString& file)
{
    QString path = file;
    if (path.isEmpty())
        return false;
    // A plug-in object is named by its library's object name, not a file.
    if (type == kTypePluginObject)
        return CMfcglViewCommands::ImportPluginObject(*this, file);
    // A bare name comes from the type's folder; a full path stays.
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        frame->ResolveAssetPath(path, ObjectAssetKind(type));
    switch (type) {
    case kTypeImage:
        return ImportImage(path, path) != nullptr;
    case kTypeBackgroundCentred:
        return ImportFile(path, kImportFileBackgroundCentred, 0) != 0;
    case kTypeBackgroundSizeToFit:
        return ImportFile(path, kImportFileBackgroundFitted, 0) != 0;
    case kType3DObject:
        return Import3DObject(path);
    case kTypeMovie: {
        // A file that does not open as a movie adds nothing.
        auto movie = std::make_unique<orvia::CMoviePrimitive>();
        if (!GetCurrentScene() || !movie->SetMovieFile(path, false, false, false))
            return false;
        if (m_pContext)
            EnsureContextCurrent();
        return m_state->AddMovieNode(std::move(movie));
    }
    case kTypeLayeredImage:
        return CMfcglViewCommands::ImportPhotoshopLayers(*this, path, path, false) > 0;
    default:
        return false;
    }
}
