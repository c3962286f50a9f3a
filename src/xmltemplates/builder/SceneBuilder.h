#pragma once

// CSceneBuilder: turns one parsed XML template description into changes of
// the open canvas document. The first pass reads the whole document into
// the description model without touching anything; the second finds (or,
// where the description allows, creates) the frame buffer, scenes,
// transitions and nodes it names, hands each node's content to its applier
// and sets the node's name, in and out points and position keys. The
// outcome is one result code with a detail naming the first failure as a
// path; problems that do not stop the build are logged as warnings on the
// channel "SceneBuilder". One builder serves one XMLUpdate call.

#include <QString>

#include <cstdint>
#include <memory>

class CMfcglView;
class CPBEActivation;
class CNode;
class CSceneGraph;
class CTimelineDoc;

namespace orvia {
class CFrameBufferMgr;
}
namespace orvia::pel {
class CElement;
}

namespace orvia::xmltemplates {

struct CTemp2dTemplate;
struct CTemp2dText;
struct CTempEvent;
struct CTempEventActivation;
struct CTempFont;
struct CTempFrameBuffer;
struct CTempImage;
struct CTempKeyFrame;
struct CTempMovie;
struct CTempNode;
struct CTempScene;
struct CTempTransition;

class CSceneBuilder
{
public:
    // Result codes (ErrorCodeText gives their texts).
    static constexpr int32_t kNotBuilt = -1;
    static constexpr int32_t kSucceeded = 0;
    static constexpr int32_t kUnknownError = 1;
    static constexpr int32_t kNoInternalPointer = 3;
    static constexpr int32_t kFrameBufferUnresolved = 4;
    static constexpr int32_t kSceneUnresolved = 5;
    static constexpr int32_t kTransitionUnresolved = 6;
    static constexpr int32_t kNoSecondPass = 15;
    static constexpr int32_t kSceneFailed = 16;
    static constexpr int32_t kTransitionFailed = 17;
    static constexpr int32_t kImageWarning = 19;
    static constexpr int32_t kTextWindowWarning = 21;
    static constexpr int32_t kTemplateWarning = 22;
    static constexpr int32_t kMovieWarning = 23;
    static constexpr int32_t kEventWarning = 25;
    static constexpr int32_t kUnknownNodeType = 26;
    static constexpr int32_t kTypeMismatch = 27;
    static constexpr int32_t kImageImportFailed = 28;

    // `document`: the parsed description (the caller keeps its reference);
    // `canvas`: the active canvas view's document, null without one.
    CSceneBuilder(pel::CElement* document, CTimelineDoc* canvas);
    ~CSceneBuilder();
    CSceneBuilder(const CSceneBuilder&) = delete;
    CSceneBuilder& operator=(const CSceneBuilder&) = delete;

    // Both passes; true when the second completed (the code is then 0).
    bool BuildScene();
    int32_t GetErrorCode() const { return m_nErrorCode; }
    // The code's text, then ": " and the detail, or " (No node specified)"
    // without one.
    QString GetErrorString() const;
    static QString ErrorCodeText(int32_t code);
    // The first pass's model (null before BuildScene or without a document).
    const CTempFrameBuffer* Description() const { return m_pDescription.get(); }

private:
    // The first failure decides both the code and the detail.
    void RecordError(int32_t code, const QString& detail);
    // "Encountered warning in node %s: %s" on the channel "SceneBuilder".
    void LogNodeWarning(const QString& nodeText, int32_t code) const;

    bool ResolveFrameBuffer(CTempFrameBuffer* frameBuffer);
    bool ResolveScene(CTempScene& scene);
    bool ResolveTransition(CTempTransition& transition);
    bool ResolveNode(CTempNode& node);
    // Makes the node's frame buffer, scene and transition current and
    // selects its node (the scene's "Global Light" until it resolves).
    bool ActivateNode(const CTempNode& node);
    // The scene graph of the node's resolved play item, null without one.
    static CSceneGraph* NodeScene(const CTempNode& node);
    CFrameBufferMgr* FrameBuffers() const;
    // The application has its main frame (from start-up to close): frame
    // buffers and the canvas view are taken only then.
    static bool HasMainWindow();
    // The canvas document's view, null without one or without the main frame.
    CMfcglView* CanvasView() const;

    // Node contents (SceneBuilderApply.cpp); each answers the resolved node
    // or null.
    CNode* ApplyImage(CTempImage& image, bool autoCreate);
    CNode* ApplyMovie(CTempMovie& movie, bool autoCreate);
    CNode* ApplyTextWindow(CTemp2dText& window, bool autoCreate);
    bool ApplyTemplate(CTemp2dTemplate& textTemplate, bool autoCreate);
    bool ApplyFont(CTempFont& font);
    CNode* ApplyEvent(CTempEvent& event, bool autoCreate);
    static void ApplyActivation(const CTempEventActivation& activation, CPBEActivation& target);
    void ApplyKeyFrame(CTempKeyFrame& key);

    pel::CElement* m_pXmlRoot = nullptr;
    CTimelineDoc* m_pCanvasDoc = nullptr;
    std::unique_ptr<CTempFrameBuffer> m_pDescription;
    int32_t m_nErrorCode = kNotBuilt;
    QString m_strErrorDetail;
};

} // namespace orvia::xmltemplates
