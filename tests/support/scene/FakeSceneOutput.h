#pragma once

// FakeSceneOutput: the scene output of every test suite. Each question the
// scene asks of an output (ISceneOutput and its render-state, play-timing and
// auto-follow roles) answers a public field the test sets, and each
// notification is noted in a public field the test reads.
//
// The defaults are those of a plain still output: number 1, field 1 first,
// frames rather than fields, not animating, no resources, no editor view, and
// for every role question the role's own default answer. A test that needs
// an output to do something during a call (read the scene's state, lend a GL
// context) derives a small class and calls the fake's override from it.
//
// The fake is not thread-safe: a test that calls it from several threads
// reads its fields only after the threads are joined.

#include "gl/CS.h"
#include "scene/ports/SceneOutput.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia::test {

class FakeSceneOutput : public ISceneOutput
{
public:
    // One CaptureNode call with its arguments.
    struct Capture
    {
        CSceneGraph* scene = nullptr;
        CNode* node = nullptr;
        int32_t mode = 0;
        void* argument = nullptr;
        bool pbuffer = false;
    };

    FakeSceneOutput() = default;
    // A scene keeps a pointer to its output: a copy would be a different one.
    FakeSceneOutput(const FakeSceneOutput&) = delete;
    FakeSceneOutput& operator=(const FakeSceneOutput&) = delete;

    // ---- identity and resources ----
    int32_t GetNumber() const override { return number; }
    ISceneManager* GetMainSceneManager() override { return mainSceneManager; }
    bool IsFieldOneFirst() const override { return fieldOneFirst; }
    bool IsFieldPlay() const override { return fieldPlay; }
    bool IsAnimating(const CSceneGraph&) const override { return animating; }
    void ForgetScene(CSceneGraph& scene) override { forgottenScenes.push_back(&scene); }
    void ClearTrackedPrimitive() override { ++trackedPrimitiveClears; }
    bool HasEighthStencilLayer() const override { return eighthStencilLayer; }
    IMaskResources* GetMaskResources() override { return maskResources; }
    IFilterResources* GetFilterResources() override { return filterResources; }
    IObjectTextureResources* GetObjectTextureResources() override { return objectTextureResources; }
    int32_t GetCurrentField() const override { return currentField; }
    bool IsRenderingOffline() const override { return renderingOffline; }
    bool IsExporting() const override { return exporting; }
    int32_t CaptureNode(CSceneGraph& scene, CNode& node, int32_t mode, void* argument, bool pbuffer) override
    {
        captures.push_back({&scene, &node, mode, argument, pbuffer});
        return captureResult;
    }
    ICanvasEditorView* GetEditorView() override { return editorView; }
    void SetErrorMessage(const QString& text) override { errorMessages.push_back(text); }
    bool LimitsMovieHeight() const override { return limitsMovieHeight; }

    // ---- IOutputRenderState ----
    bool IsBookkeepingOff() const override { return bookkeepingOff; }
    bool ExcludesEvents() const override { return excludesEvents; }
    int32_t GetCueFrame() const override { return cueFrame; }
    void SetLastRenderedFrame(int32_t frame) override { lastRenderedFrame = frame; }
    void NotifyNodeRendered(CNode* node) override { renderedNodes.push_back(node); }
    bool IsMultisampled() const override { return multisampled; }
    bool IsAntialiased() const override { return antialiased; }
    bool ShowsOwnScene(const CSceneGraph&) const override { return showsOwnScene; }
    bool WantsSceneCameraForText() const override { return sceneCameraForText; }
    bool IsMultiFX() const override { return multiFX; }
    bool IsClipRender() const override { return clipRender; }
    bool IsAlternateMode() const override { return alternateMode; }
    bool GetViewAngleMatrix(double matrix[16]) const override
    {
        if (!hasViewAngle) {
            return false;
        }
        std::copy(viewAngle, viewAngle + 16, matrix);
        return true;
    }
    bool GetCanvasStandard(const CSceneGraph&, CS* standard) const override
    {
        if (!canvasStandard) {
            return false;
        }
        *standard = *canvasStandard;
        return true;
    }

    // ---- IOutputPlayTiming ----
    bool IsClone() const override { return clone; }
    bool IsPlayRequested() const override { return playRequested; }
    bool IsRenderBusy() const override { return renderBusy; }
    bool IsOutputRunning() const override { return outputRunning; }
    bool UsesFields() const override { return usesFields; }
    int32_t GetDisplayFrame() const override { return displayFrame; }
    double GetViewFrameRate() const override { return viewFrameRate; }
    bool GetSceneRenderFlag(const CSceneGraph&) const override { return sceneRenderFlag; }
    int32_t GetFramePass() const override { return framePass; }
    bool IsInPlayRun() const override { return inPlayRun; }
    bool IsRelayoutRequested() const override { return relayoutRequested; }
    bool IsBoardOutput() const override { return boardOutput; }
    bool IsPlaying() const override { return playing; }

    // ---- IOutputAutoFollow ----
    bool IsSpecialOutputMode() const override { return specialOutputMode; }
    void EnableScene(CSceneGraph&, int32_t mask) override { enabledMasks.push_back(mask); }
    bool MakeViewContextCurrent() override
    {
        ++viewContextBorrows;
        return lendsViewContext;
    }
    void ReleaseViewContext() override { ++viewContextReleases; }

    // ---- helpers ----
    // Plays field by field and draws two passes a frame (or neither).
    void SetFields(bool on)
    {
        fieldPlay = on;
        usesFields = on;
    }
    // On air: the output plays, runs and animates its scene (or none of it).
    void SetOnAir(bool on)
    {
        playing = on;
        outputRunning = on;
        animating = on;
    }

    // ---- answers: identity and resources ----
    int32_t number = 1;
    ISceneManager* mainSceneManager = nullptr;
    bool fieldOneFirst = true;
    bool renderingOffline = false;
    bool exporting = false;
    bool fieldPlay = false;
    bool animating = false;
    bool eighthStencilLayer = true;
    IMaskResources* maskResources = nullptr;
    IFilterResources* filterResources = nullptr;
    IObjectTextureResources* objectTextureResources = nullptr;
    int32_t currentField = 0;
    int32_t captureResult = 0;
    ICanvasEditorView* editorView = nullptr;
    bool limitsMovieHeight = false;

    // ---- answers: render state ----
    bool bookkeepingOff = false;
    bool excludesEvents = false;
    int32_t cueFrame = 0;
    bool multisampled = true;
    bool antialiased = false;
    bool showsOwnScene = true;
    bool sceneCameraForText = false;
    bool multiFX = false;
    bool clipRender = false;
    bool alternateMode = false;
    // The view angle's matrix (column-major), answered while hasViewAngle.
    bool hasViewAngle = false;
    double viewAngle[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::optional<CS> canvasStandard;

    // ---- answers: play timing ----
    bool clone = false;
    bool playRequested = false;
    bool renderBusy = false;
    bool outputRunning = false;
    bool usesFields = false;
    int32_t displayFrame = 0;
    double viewFrameRate = 0.0;
    bool sceneRenderFlag = true;
    int32_t framePass = 0;
    bool inPlayRun = false;
    bool relayoutRequested = false;
    bool boardOutput = false;
    bool playing = false;

    // ---- answers: auto-follow ----
    bool specialOutputMode = false;
    bool lendsViewContext = false;

    // ---- notes ----
    std::vector<CSceneGraph*> forgottenScenes;
    int trackedPrimitiveClears = 0;
    std::vector<Capture> captures;
    std::vector<QString> errorMessages;
    std::optional<int32_t> lastRenderedFrame;
    std::vector<CNode*> renderedNodes;
    std::vector<int32_t> enabledMasks;
    int viewContextBorrows = 0;
    int viewContextReleases = 0;
};

} // namespace orvia::test
