// The canvas view's media updates, which other threads and windows hand to
// it because they need the user-interface thread and the view's render
// context: a movie object's file (CMfcglView::UpdateMovie, also reached by
// name with UWM_UPDATE_MOVIE_BY_NAME), a 2D image's bitmap by object name
// (UWM_UPDATE_BITMAP) and texture images of an object by a target text
// (UWM_UPDATE_TEXTURE). Each answers a remote error code:
//   0       done, or nothing to do
//   -1      a movie of a scene that plays to preview
//   105     no main frame, no object, or no render context
//   0x41D2  the movie file did not load
//   0x41D3  the file name did not resolve, or the bitmap was not taken
//   0x41D4  no such object, the wrong kind, an empty target, no texture matched
//   0x8011 (not a command id)  a bitmap while the frame buffer plays to its output
// A file name in square brackets loses them; names are resolved in the
// main frame's "Movies" or "IMAGES" folder.
// Two posted messages are served here too: a scene's transition to activate
// (UWM_ACTIVATE_TRANSITION, from clock, timer and 3D template actions) and
// an embedded primitive to delete (UWM_DELETE_PRIMITIVE). Both carry what
// they name safely: the scene as a handle with its liveness token, the
// primitive owned by the message.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/safety/LivenessToken.h"
#include "views/CanvasViewMessages.h"
#include "views/TextureTarget.h"

namespace {

constexpr int32_t kMediaNoView = 105;
// A transition that was not activated: no scene, no name or none such.
constexpr int32_t kMediaTransitionRefused = -1;
constexpr int32_t kMediaRefusedWhilePreviewing = -1;
// The document's change notification of a movie whose node changed length.
constexpr uint32_t kMediaLengthChangedHint = 3;
// Every texture of the matched surface.
constexpr QLatin1StringView kMediaAllChannels("All");

QString MediaWithoutBrackets(const QString& name)
{
    return name.startsWith(QLatin1Char('[')) && name.size() >= 2 ? name.mid(1, name.size() - 2) : name;
}

void ShowMediaMessage(const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace


// A movie object's file (brackets stripped; "-" hides it; looked for in "Movies").
int32_t CMfcglView::UpdateMovie(orvia::CMoviePrimitive* movie, const QString& name)
{
    CNode* node = movie ? movie->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (scene && scene->IsRunning()) {
        ShowMediaMessage(QStringLiteral("Cannot update movie while playing to preview"));
        return kMediaRefusedWhilePreviewing;
    }
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame || !movie)
        return kMediaNoView;
    if (!EnsureContextCurrent())
        return kMediaNoView;
    const QString file = MediaWithoutBrackets(name);
    // One character is a command: nothing, or "-" hides the movie.
    if (file.size() <= 1) {
        if (file == QLatin1String("-")) {
            movie->SetVisible(false, 0);
            m_state->InvalidateWhole();
        }
        return 0;
    }
    QString path = file;
    int32_t result = 0;
    if (!frame->ResolveAssetPath(path, QStringLiteral("Movies"))) {
        result = orvia::vexlan::kBitmapNotFound;
    } else {
        const int32_t lengthBefore = node ? node->GetLength() : 0;
        if (!movie->SetMovieFile(path, false, true, false)) {
            result = orvia::vexlan::kBitmapFailed;
        } else if (node && scene) {
            if (node->GetLength() != lengthBefore && m_state->document &&
                m_state->document->GetCurrentScene() == scene)
                m_state->document->UpdateAllViews(nullptr, kMediaLengthChangedHint, node);
            scene->QueueName(node->GetNodeName());
        }
        m_state->InvalidateWhole();
    }
    if (result != 0)
        ShowMediaMessage(QStringLiteral("Update on Movie \"%1\" Failed; File \"%2\" not loaded")
                             .arg(node ? node->GetNodeName() : movie->GetMovieName(), file));
    return result;
}

int32_t CMfcglViewCommands::OnUpdateBitmap(CMfcglView& view, const QString& objectName, const QString& file)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    // A play to the output (not one on the canvas) keeps its pictures.
    const bool playing = buffer && buffer->IsPlaying();
    if (playing && !view.IsCanvasPlaybackRunning()) {
        ShowMediaMessage(QStringLiteral("Cannot update bitmap while playing to preview"));
        return orvia::vexlan::kAnimating;
    }
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame)
        return kMediaNoView;
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = scene ? scene->FindNode((objectName).toStdString(), nullptr) : nullptr;
    auto* image = node ? dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!image)
        return orvia::vexlan::kBadFieldNumber;
    QString path = MediaWithoutBrackets(file);
    if (path.isEmpty() || !frame->ResolveAssetPath(path, QStringLiteral("IMAGES")) || !view.EnsureContextCurrent() ||
        !image->SetImageFile(path, true))
        return orvia::vexlan::kBitmapNotFound;
    if (!playing)
        view.m_state->InvalidateWhole();
    return 0;
}

int32_t CMfcglViewCommands::OnUpdateTexture(CMfcglView& view, const QString& target, const QString& file)
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    QString path = MediaWithoutBrackets(file);
    if (!frame || path.isEmpty() || !frame->ResolveAssetPath(path, QStringLiteral("IMAGES")))
        return orvia::vexlan::kBitmapNotFound;
    const std::optional<orvia::views::TextureTarget> parsed = orvia::views::ParseTextureTarget(target);
    if (!parsed)
        return orvia::vexlan::kBadFieldNumber;
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = scene ? scene->FindNode((parsed->object).toStdString(), nullptr) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return orvia::vexlan::kBadFieldNumber;
    if (!view.EnsureContextCurrent())
        return kMediaNoView;
    const bool all = parsed->index == 0 || parsed->channel.compare(kMediaAllChannels, Qt::CaseInsensitive) == 0;
    bool set = false;
    int32_t position = 0;
    void* texture = nullptr;
    int32_t surface = 0;
    QString channel;
    while ((texture = primitive->GetNextTexture(texture, &surface, 0, &channel)) != nullptr) {
        ++position;
        if (surface != parsed->surface)
            continue;
        if (parsed->index > 0) {
            // The texture of that index (counted over the object's textures).
            if (position == parsed->index) {
                set = primitive->SetTextureImage(texture, surface, path) || set;
                break;
            }
            continue;
        }
        if (!all && channel.compare(parsed->channel, Qt::CaseInsensitive) != 0)
            continue;
        set = primitive->SetTextureImage(texture, surface, path) || set;
        if (!all)
            break;
    }
    if (!set)
        return orvia::vexlan::kBadFieldNumber;
    scene->QueueName(node->GetNodeName());
    view.m_state->InvalidateWhole();
    return 0;
}

std::optional<intptr_t> CMfcglViewCommands::ServeMediaMessage(CMfcglView& view, uint32_t message,
                                                              orvia::MessagePayload* payload)
{
    if (message == orvia::msg::UWM_ACTIVATE_TRANSITION)
        return CMfcglViewCommands::OnActivateTransition(view,
                                                        orvia::PayloadValue<orvia::views::TransitionActivation>(payload));
    if (message != orvia::msg::UWM_UPDATE_MOVIE_BY_NAME && message != orvia::msg::UWM_UPDATE_BITMAP &&
        message != orvia::msg::UWM_UPDATE_TEXTURE)
        return std::nullopt;
    const auto* request = orvia::PayloadValue<orvia::views::MediaUpdateRequest>(payload);
    if (!request)
        return std::nullopt;
    return view.OnMediaUpdate(message, request->target, request->file);
}

// The scene is reached only while its token says it lives, and under the
// token's lock, so that it cannot go while its transition is activated.
int32_t CMfcglViewCommands::OnActivateTransition(CMfcglView& view, const orvia::views::TransitionActivation* request)
{
    if (!request || !request->scene || request->name.isEmpty())
        return kMediaTransitionRefused;
    const std::shared_ptr<orvia::LivenessToken> alive = request->alive.lock();
    bool activated = false;
    if (alive)
        alive->Access([&] { activated = request->scene->ActivateTransform(request->name, CSceneGraph::kRefreshViews); });
    return activated ? 0 : kMediaTransitionRefused;
}

// Mode 0: the primitive goes, its GL objects with the view's context current.
int32_t CMfcglViewCommands::OnDeleteEmbeddedPrimitive(CMfcglView& view, uintptr_t mode,
                                                      orvia::views::EmbeddedPrimitive* request)
{
    if (!request || !request->primitive || mode != 0)
        return 0;
    view.EnsureContextCurrent();
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled())
        log.Log(1, "Textures", "Deleting embedded primitive %p", static_cast<void*>(request->primitive.get()));
    request->primitive.reset();
    return 1;
}

// UWM_UPDATE_MOVIE_BY_NAME, UWM_UPDATE_BITMAP, UWM_UPDATE_TEXTURE by name.
int32_t CMfcglView::OnMediaUpdate(uint32_t message, const QString& target, const QString& file)
{
    switch (message) {
    case orvia::msg::UWM_UPDATE_BITMAP:
        return CMfcglViewCommands::OnUpdateBitmap(*this, target, file);
    case orvia::msg::UWM_UPDATE_TEXTURE:
        return CMfcglViewCommands::OnUpdateTexture(*this, target, file);
    case orvia::msg::UWM_UPDATE_MOVIE_BY_NAME: {
        CSceneGraph* scene = GetCurrentScene();
        CNode* node = scene ? scene->FindNode((target).toStdString(), nullptr) : nullptr;
        auto* movie = node ? dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive()) : nullptr;
        return movie ? UpdateMovie(movie, file) : orvia::vexlan::kBadFieldNumber;
    }
    default:
        return orvia::vexlan::kBadFieldNumber;
    }
}
