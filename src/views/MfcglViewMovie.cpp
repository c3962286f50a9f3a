// The canvas view's movie commands: "Create a media playback object" puts a
// movie object of the file the operator picks, with the values of "Media
// Properties", on a new selected node of the current scene; "Show Media
// Properties" opens the dialog on the selected movie object and gives it
// the values.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/ports/MovieProperties.h"

#include <memory>

namespace {

constexpr int32_t kMovieAtCurrentFrame = -1;
constexpr int32_t kMovieDefaultEnd = -1;
// The name a movie object's node has while it keeps its default naming
// (followed by the movie's name).
const QString kMediaNamePrefix = QStringLiteral("Media--");

void ShowMovieLoadFailure(const QString& file)
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("%1 could not be loaded").arg(file);
    request.icon = orvia::PromptIcon::Error;
    orvia::PromptService::Instance().Prompt(request);
}

} // namespace

orvia::views::MovieOutput CMfcglView::Data::MovieOutputOf() const
{
    orvia::views::MovieOutput output;
    if (const orvia::CFrameBuffer* buffer = owner.GetFrameBuffer()) {
        if (buffer->GetFrameRate() > 0.0)
            output.frameRate = buffer->GetFrameRate();
    }
    return output;
}

// "Create a media playback object": the operator picks a movie file and
// its "Media Properties"; the movie object goes on a new node of the
// current scene ("Media--" and the movie's name), which becomes the
// selection. False when cancelled or nothing was added.
bool CMfcglView::OnInsertMedia()
{
    orvia::views::IMovieProperties* properties = orvia::Service<orvia::views::IMovieProperties>();
    CSceneGraph* scene = GetCurrentScene();
    if (!properties || !scene || !m_state->document)
        return false;
    if (IsCanvasPlaybackRunning())
        m_state->StopPlay(true);
    const QString file = properties->ChooseMovieFile(this);
    if (file.isEmpty())
        return false;
    // The movie is opened first, so that the dialog shows its frames and
    // checks the trim against them.
    auto movie = std::make_unique<orvia::CMoviePrimitive>();
    if (!movie->SetMovieFile(file, false, false, false)) {
        ShowMovieLoadFailure(file);
        return false;
    }
    if (!properties->EditMovie(*movie, m_state->MovieOutputOf(), this))
        return false;
    const QString name = kMediaNamePrefix + movie->GetMovieName();
    CNode* node = CreateNode(movie.get(), name, 0.0, 0.0, 1.0, 1.0, true, kMovieAtCurrentFrame, kMovieDefaultEnd);
    if (!node)
        return false;
    orvia::CMoviePrimitive* inserted = movie.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        // The node lasts as long as the clip plays at the output's rate.
        inserted->RefitTimeline();
        m_state->document->SelectNode(node, true, false, false, scene);
        m_state->InvalidateWhole();
    }
    node->Release();
    return added;
}

// "Show Media Properties" on the selected movie object: its values go to
// the object on OK. A new movie file renames a node that still has its
// "Media--" name after the new movie; the values are recorded as one
// "With ... End With" block. False without a selected movie or when
// cancelled (nothing recorded, nothing changed).
bool CMfcglView::OnShowMediaProperties()
{
    orvia::views::IMovieProperties* properties = orvia::Service<orvia::views::IMovieProperties>();
    CSceneGraph* scene = GetCurrentScene();
    CNode* node = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    auto* movie = node ? dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive()) : nullptr;
    if (!properties || !movie)
        return false;
    if (IsCanvasPlaybackRunning())
        m_state->StopPlay(true);
    const QString oldFile = movie->GetMovieMgr().GetPath();
    const int32_t oldLength = movie->GetRangeLength();
    const QString oldName = QString::fromStdString(node->GetName());
    const bool defaultNamed = oldName.contains(kMediaNamePrefix);
    if (!properties->EditMovie(*movie, m_state->MovieOutputOf(), this))
        return false;
    const orvia::CMovieMgr& manager = movie->GetMovieMgr();
    if (movie->GetRangeLength() != oldLength)
        movie->RefitTimeline();
    if (manager.GetPath() != oldFile) {
        const QString newName = kMediaNamePrefix + movie->GetMovieName();
        if (defaultNamed && newName != oldName) {
            node->SetName(newName);
            m_state->document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, node);
            orvia::RecordMacroLine(
                QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name %1").arg(orvia::VBScriptString(newName)));
        }
        m_state->UpdateEndFrame();
    }
    m_state->document->SetModified(true);
    m_state->document->UpdateAllViews(nullptr, orvia::hint::kRefresh, node);
    RecordMovieProperties(*movie);
    m_state->InvalidateWhole();
    return true;
}

void CMfcglView::RecordMovieProperties(const orvia::CMoviePrimitive& movie)
{
    if (!orvia::IsMacroRecording())
        return;
    const orvia::CMovieMgr& manager = movie.GetMovieMgr();
    const C2DObjectPrimitive* owner = movie.GetEmbeddedImage();
    const auto flag = [](bool on) { return on ? 1 : 0; };
    const QString lines[] = {
        QStringLiteral("With ActiveCanvas.Scene.ActiveObject.Element(0)"),
        QStringLiteral("\t.Filename %1").arg(orvia::VBScriptString(manager.GetPath())),
        QStringLiteral("\t.Inpoint %1").arg(manager.GetInPoint()),
        QStringLiteral("\t.Outpoint %1").arg(manager.GetOutPoint()),
        QStringLiteral("\t.Loop %1").arg(flag(manager.GetLoop())),
        QStringLiteral("\t.LoopFrame %1").arg(manager.GetLoopTo()),
        QStringLiteral("\t.PlayToEnd %1").arg(flag(manager.GetPlayToEnd())),
        QStringLiteral("\t.IgnorePauses %1").arg(flag(manager.GetIgnorePauses())),
        QStringLiteral("\t.Preload %1").arg(flag(const_cast<orvia::CMoviePrimitive&>(movie).IsPreloadMovie())),
        QStringLiteral("\t.VLUpdateEnable %1").arg(flag(owner && owner->GetRemoteUpdate() != 0)),
        QStringLiteral("\t.ExternalUpdateEnable %1").arg(flag(owner && owner->GetExternalUpdate() != 0)),
        QStringLiteral("End With"),
    };
    for (const QString& line : lines)
        orvia::RecordMacroLine(line);
}
