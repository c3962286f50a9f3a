#include "app/XmlMovieObjects.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/MfcglView.h"

#include <memory>

namespace orvia {

namespace {

// The new node's start (the current frame) and end (the movie's own length).
constexpr int32_t kXmlMovieAtCurrentFrame = -1;
constexpr int32_t kXmlMovieDefaultEnd = -1;
// The name a movie object's node has while it keeps its default naming.
const QString kXmlMovieNamePrefix = QStringLiteral("Media--");

// The view's rendering context current while the movie binds its texture,
// released on every path.
class XmlMovieViewContext
{
public:
    explicit XmlMovieViewContext(CMfcglView& view) : m_view(view) { m_view.EnsureContextCurrent(); }
    ~XmlMovieViewContext() { m_view.ReleaseContext(false); }
    XmlMovieViewContext(const XmlMovieViewContext&) = delete;
    XmlMovieViewContext& operator=(const XmlMovieViewContext&) = delete;

private:
    CMfcglView& m_view;
};

} // namespace

CMoviePrimitive* CXmlMovieObjects::CreateMoviePrimitive(const QString& file, CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CTimelineDoc* document = view.GetDocument();
    if (!scene || !document || file.isEmpty())
        return nullptr;
    auto movie = std::make_unique<CMoviePrimitive>();
    if (!movie->SetMovieFile(file, false, false, false))
        return nullptr;
    XmlMovieViewContext context(view);
    const QString name = kXmlMovieNamePrefix + movie->GetMovieName();
    CNode* node = view.CreateNode(movie.get(), name, 0.0, 0.0, 1.0, 1.0, false, kXmlMovieAtCurrentFrame,
                                  kXmlMovieDefaultEnd);
    if (!node)
        return nullptr;
    CMoviePrimitive* made = movie.release(); // the node's now
    node->AddRef();
    bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added && !made->AssignMovieToTexture(made->GetMovieMgr().GetExtractAudio())) {
        document->UpdateAllViews(nullptr, hint::kNodesLeft, node);
        scene->RemoveNode(node, true, false);
        added = false;
    }
    if (added) {
        made->GetMovieMgr().ApplyRange();
        made->RefitTimeline();
    }
    node->Release();
    return added ? made : nullptr;
}

} // namespace orvia
