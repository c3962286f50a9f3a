// The canvas view's movie commands: "Create a media playback object" puts a
// movie object of the file the operator picks, with the values of "Media
// Properties", on a new selected node of the current scene or into the
// selected text window or 3D template; "Show Media
// Properties" opens the dialog on the selected movie object and gives it
// the values.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "mainframe/MainFrame.h"
#include "media/decoders/ffmpeg/VideoStreamProbe.h"
#include "platform/log/Logger.h"
#include "text/window/Window2D.h"
#include "views/ports/Templates3D.h"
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

#include <QApplication>

#include <memory>

namespace {

constexpr int32_t kMovieAtCurrentFrame = -1;
constexpr int32_t kMovieDefaultEnd = -1;
// The name a movie object's node has while it keeps its default naming
// (followed by the movie's name).
const QString kMediaNamePrefix = QStringLiteral("Media--");

const char* const kMovieNoVideoText = "Media file does not contain any video streams";

class MovieInsertWaitCursor
{
public:
    MovieInsertWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~MovieInsertWaitCursor() { QApplication::restoreOverrideCursor(); }
    MovieInsertWaitCursor(const MovieInsertWaitCursor&) = delete;
    MovieInsertWaitCursor& operator=(const MovieInsertWaitCursor&) = delete;
};

void ShowMovieLoadFailure(const QString& file)
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("%1 could not be loaded").arg(file);
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// While a macro is recorded: the import and the movie's values, before
// the movie is placed.
void RecordInsertedMovie(const orvia::CMoviePrimitive& movie, const QString& path)
{
    if (!orvia::IsMacroRecording())
        return;
    const orvia::CMovieMgr& manager = movie.GetMovieMgr();
    const C2DObjectPrimitive* image = movie.GetEmbeddedImage();
    const auto flag = [](bool on) { return on ? 1 : 0; };
    const QString lines[] = {
        QStringLiteral("ActiveCanvas.Scene.ImportFile otMovie, \"%1\"").arg(path),
        QStringLiteral("With ActiveCanvas.Scene.ActiveObject.Element(0)"),
        QStringLiteral("\t.Inpoint %1").arg(manager.GetInPoint()),
        QStringLiteral("\t.Outpoint %1").arg(manager.GetOutPoint()),
        QStringLiteral("\t.Loop %1").arg(flag(manager.GetLoop())),
        QStringLiteral("\t.LoopFrame %1").arg(manager.GetLoopTo()),
        QStringLiteral("\t.PlayToEnd %1").arg(flag(manager.GetPlayToEnd())),
        QStringLiteral("\t.IgnorePauses %1").arg(flag(manager.GetIgnorePauses())),
        QStringLiteral("\t.Preload %1").arg(flag(const_cast<orvia::CMoviePrimitive&>(movie).IsPreloadMovie())),
        QStringLiteral("\t.VLUpdateEnable %1").arg(flag(image && image->GetRemoteUpdate() != 0)),
        QStringLiteral("\t.ExternalUpdateEnable %1").arg(flag(image && image->GetExternalUpdate() != 0)),
        QStringLiteral("End With"),
    };
    for (const QString& line : lines)
        orvia::RecordMacroLine(line);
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
// its "Media Properties" ("In&vert Alpha" preset as last left). The movie
// goes into the 3D template or the text window that may take it, after
// "Embed media in ..." while "CONFIRM_EMBEDDED_IMAGES" is 1 (No adds it
// to the scene, Cancel nothing; embedding wants a video stream), else on a
// new selected node of the current scene ("Media--" and the movie's name).
// False when cancelled or nothing was added.
bool CMfcglViewCommands::OnInsertMedia(CMfcglView& view)
{
    orvia::views::IMovieProperties* properties = orvia::Service<orvia::views::IMovieProperties>();
    if (!properties || !view.GetCurrentScene() || !view.m_state->document)
        return false;
    if (view.IsCanvasPlaybackRunning())
        view.m_state->StopPlay(true);
    const QString file = properties->ChooseMovieFile(&view);
    if (file.isEmpty())
        return false;
    // The movie is opened first, so that the dialog shows its frames and
    // checks the trim against them.
    auto movie = std::make_unique<orvia::CMoviePrimitive>();
    if (!movie->SetMovieFile(file, false, false, false)) {
        ShowMovieLoadFailure(file);
        return false;
    }
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    movie->GetMovieMgr().SetInvertAlpha(frame && frame->GetMovieInvertAlphaDefault());
    if (!properties->EditMovie(*movie, view.m_state->MovieOutputOf(), &view))
        return false;
    MovieInsertWaitCursor wait;
    if (frame)
        frame->SetMovieInvertAlphaDefault(movie->GetMovieMgr().GetInvertAlpha());

    const CMfcglView::Data::EmbedCandidates candidates = view.m_state->FindEmbedCandidates();
    bool embed = candidates.Any();
    if (embed) {
        const int32_t answer = view.m_state->AskToEmbed(QStringLiteral("media"), candidates);
        if (answer == orvia::IDCANCEL)
            return false;
        embed = answer == orvia::IDYES;
    }
    const QString path = movie->GetMovieMgr().GetLocalPath();
    if (embed && orvia::CountVideoStreams(path) <= 0) {
        orvia::PromptRequest request;
        request.text = QString::fromLatin1(kMovieNoVideoText);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    if (embed && candidates.templ)
        return view.m_state->EmbedMovieInTemplate(*candidates.templ, *movie);
    RecordInsertedMovie(*movie, path);
    if (view.m_pContext)
        view.EnsureContextCurrent();
    if (embed && view.m_state->EmbedMovieInWindow(*candidates.window, movie))
        return true;
    return view.m_state->AddMovieNode(std::move(movie));
}

bool CMfcglView::Data::EmbedMovieInTemplate(C3DTemplate& templ, const orvia::CMoviePrimitive& movie)
{
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    const orvia::CMovieMgr& manager = movie.GetMovieMgr();
    const double aspect = manager.GetWidth() > 0 && manager.GetHeight() > 0
                              ? static_cast<double>(manager.GetWidth()) / manager.GetHeight()
                              : 1.0;
    if (!templates || !templates->InsertMovie(templ, manager.GetLocalPath(), aspect)) {
        CLogger::Instance().Log(7, "Main", "%s was not embedded into the template",
                                manager.GetLocalPath().toUtf8().constData());
        return false;
    }
    InvalidateWhole();
    return true;
}

// The movie as an element of the window's text at its caret, when it binds
// to its texture and the window takes it; `movie` stays the caller's
// otherwise (to go on a node of its own).
bool CMfcglView::Data::EmbedMovieInWindow(CWindow2D& window, std::unique_ptr<orvia::CMoviePrimitive>& movie)
{
    orvia::CMovieMgr& manager = movie->GetMovieMgr();
    if (!movie->AssignMovieToTexture(manager.GetExtractAudio()) || manager.GetWidth() <= 0 ||
        manager.GetHeight() <= 0)
        return false;
    manager.ApplyRange();
    orvia::CMoviePrimitive* raw = movie.get();
    const QString name = raw->GetMovieName();
    std::unique_ptr<CPrimitive> element(movie.release());
    if (!window.EmbedMovie(element, manager.GetWidth(), manager.GetHeight(), name)) {
        movie.reset(static_cast<orvia::CMoviePrimitive*>(element.release()));
        return false;
    }
    owner.RecordTextUndo(&window, 0);
    window.MarkContentChanged();
    // In a window whose characters animate, the movie gets its node too.
    RefreshEmbeddedNodes(&window, raw);
    InvalidateWhole();
    return true;
}

// The movie on a new selected node at the current frame, lasting as long
// as the clip plays at the output's rate. A movie that does not bind to
// its texture there says "... could not be loaded" and its node goes.
bool CMfcglView::Data::AddMovieNode(std::unique_ptr<orvia::CMoviePrimitive> movie)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene || !document)
        return false;
    const QString name = kMediaNamePrefix + movie->GetMovieName();
    CNode* node =
        owner.CreateNode(movie.get(), name, 0.0, 0.0, 1.0, 1.0, true, kMovieAtCurrentFrame, kMovieDefaultEnd);
    if (!node)
        return false;
    orvia::CMoviePrimitive* inserted = movie.release(); // the node's now
    node->AddRef();
    bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added && !inserted->AssignMovieToTexture(inserted->GetMovieMgr().GetExtractAudio())) {
        ShowMovieLoadFailure(inserted->GetMovieFileName(false));
        document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
        scene->RemoveNode(node, true, false);
        added = false;
    }
    if (added) {
        inserted->GetMovieMgr().ApplyRange();
        inserted->RefitTimeline();
        document->SelectNode(node, true, false, false, scene);
        UpdateEndFrame();
        InvalidateWhole();
    }
    node->Release();
    return added;
}

// "Show Media Properties" on the selected movie object: its values go to
// the object on OK. A new movie file renames a node that still has its
// "Media--" name after the new movie; the values are recorded as one
// "With ... End With" block. False without a selected movie or when
// cancelled (nothing recorded, nothing changed).
bool CMfcglViewCommands::OnShowMediaProperties(CMfcglView& view)
{
    orvia::views::IMovieProperties* properties = orvia::Service<orvia::views::IMovieProperties>();
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    auto* movie = node ? dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive()) : nullptr;
    if (!properties || !movie)
        return false;
    if (view.IsCanvasPlaybackRunning())
        view.m_state->StopPlay(true);
    const QString oldFile = movie->GetMovieMgr().GetPath();
    const int32_t oldLength = movie->GetRangeLength();
    const QString oldName = QString::fromStdString(node->GetName());
    const bool defaultNamed = oldName.contains(kMediaNamePrefix);
    if (!properties->EditMovie(*movie, view.m_state->MovieOutputOf(), &view))
        return false;
    const orvia::CMovieMgr& manager = movie->GetMovieMgr();
    if (movie->GetRangeLength() != oldLength)
        movie->RefitTimeline();
    if (manager.GetPath() != oldFile) {
        const QString newName = kMediaNamePrefix + movie->GetMovieName();
        if (defaultNamed && newName != oldName) {
            node->SetName(newName);
            view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, node);
            orvia::RecordMacroLine(
                QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name %1").arg(orvia::VBScriptString(newName)));
        }
        view.m_state->UpdateEndFrame();
    }
    view.m_state->document->SetModified(true);
    view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kRefresh, node);
    RecordMovieProperties(view, *movie);
    view.m_state->InvalidateWhole();
    return true;
}

void CMfcglViewCommands::RecordMovieProperties(CMfcglView& view, const orvia::CMoviePrimitive& movie)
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
