#pragma once

// Helpers of the document's tests: an undo event that notes what happens to
// it, and the fixture of a canvas document on a scene of a few nodes, with the
// test thread as the user-interface thread.

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/undo/UndoEvent.h"
#include "output/ports/OutputPluginEvents.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {

// An undo event that writes "<name> undo", "<name> redo", "<name> finish",
// "<name> discard self|null" and "<name> deleted" into a shared log.
class NotedUndoEvent : public CUndoEvent
{
public:
    NotedUndoEvent(std::vector<std::string>& log, const std::string& name, CNode* node = nullptr,
                   int32_t kind = kKindNone);
    ~NotedUndoEvent() override;

    bool Undo() override;
    bool Redo() override;
    bool Finish() override;
    void OnDiscard(CUndoEvent* dropped) override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    bool finishAnswer = true;

private:
    std::vector<std::string>& m_log;
    std::string m_label;
};


// A view that notes every notification.
class NotedView : public IDocumentView
{
public:
    struct Update
    {
        uint32_t hint;
        void* object;
    };
    void OnUpdate(IDocumentView*, uint32_t hint, void* object) override { updates.push_back({hint, object}); }
    std::vector<uint32_t> Hints() const;
    std::vector<Update> updates;
};

// Makes the test thread the user-interface thread (once per program).
void EnsureUiThread();

// The frame and status events of an output played on air by a test: nobody
// listens to them.
class QuietFrameEvents : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// What a virtual output playing the sample crawl's file needs first: the
// text window's, camera's and lights' kinds registered once, the dual GL
// and sixteen shared frames. The caller has made sure OpenGL starts.
void PrepareSampleCrawlOutput();

// A canvas document on a scene with nodes "N0" .. "N4" (ids in that order)
// and one view attached.
class CanvasDocumentTest : public SceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    NotedView m_view;
    std::vector<CNode*> m_nodes;
};

} // namespace orvia::test
