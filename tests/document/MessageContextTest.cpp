// The render contexts around the message file: a store makes the canvas
// view's context current for the objects' GL work and lets it go after the
// scene's stream, telling the view to draw anew; a read ends with the host
// context let go, so that no context stays current on the user-interface
// thread after a message was saved or opened.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/CanvasHints.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/DocumentView.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

// The canvas view with a render context of its own.
class ContextMessageView : public IDocumentView
{
public:
    ContextMessageView() : m_context(EglContext::Create(16, 16)) {}
    ~ContextMessageView() override
    {
        if (EglContext::Current() == m_context.get())
            m_context->DoneCurrent();
    }
    void OnUpdate(IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override
    {
        ++madeCurrent;
        return m_context && m_context->MakeCurrent();
    }
    bool IsContextCurrent() const override { return m_context && EglContext::Current() == m_context.get(); }
    void ReleaseContext() override { m_context->DoneCurrent(); }
    EglContext* Context() const { return m_context.get(); }
    int madeCurrent = 0;
    std::vector<uint32_t> hints;

private:
    std::unique_ptr<EglContext> m_context;
};

class MessageContextTest : public CanvasDocumentTest
{
protected:
    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(MessageContextTest, NoContextStaysCurrentAfterAMessageWasSavedOrOpened)
{
    ContextMessageView canvas;
    ASSERT_NE(canvas.Context(), nullptr) << EglContext::RootError();
    m_doc->RemoveView(&m_view);
    m_doc->AddView(&canvas);
    const QString path = QString::fromStdString(m_dir.file("00000021.orv"));

    ASSERT_TRUE(m_doc->SaveMessage(path));
    EXPECT_GE(canvas.madeCurrent, 1);
    EXPECT_EQ(EglContext::Current(), nullptr) << "the canvas view's context is left current after the save";
    EXPECT_NE(std::find(canvas.hints.begin(), canvas.hints.end(), hint::kRefresh), canvas.hints.end());

    canvas.madeCurrent = 0;
    ASSERT_TRUE(m_doc->OpenMessage(path));
    EXPECT_GE(canvas.madeCurrent, 1);
    EXPECT_EQ(EglContext::Current(), nullptr) << "a context is left current after the open";
    m_doc->RemoveView(&canvas);
}

} // namespace
} // namespace orvia::test
