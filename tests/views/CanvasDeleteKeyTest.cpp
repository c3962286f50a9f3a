// The document's Delete command (32854) with the canvas view attached: while
// the keyboard focus is in the view or the frame it sits in, Delete is the
// view's key (it deletes in the selected text window, and never deletes the
// selected nodes); with the focus elsewhere the document deletes the
// selected nodes.

#include "views/MfcglView.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kDeleteKeyCanvas(320, 180, 1, 1, 0, 0, 25.0f);
constexpr uint32_t kHomeKey = 0x24;

class CanvasDeleteKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<orvia::ScopedService<orvia::ISceneDocument>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kDeleteKeyCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_window = new CWindow2D(CWindow2D::kText);
        m_text = AddNode(new CNode(m_window, m_scene, true));
        m_window->SetSize(300, 100);
        m_window->SetWindowRect({0, 0, 300, 100});
        m_window->LegacyWindow().Resize({0, 0, 300, 100});
        m_logo = AddNode(orvia::test::MakeNode(0, QStringLiteral("Logo"), m_scene));

        // The view in a child window of a window area, beside a field that
        // may take the focus instead.
        m_area = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_area.get());
        m_field = new QLineEdit(m_area.get());
        auto* mdi = new QMdiArea(m_area.get());
        layout->addWidget(m_field);
        layout->addWidget(mdi);
        // The frame the view sits in, as the canvas frame holds its bars and the view.
        m_frame = new QWidget;
        m_frame->setFocusPolicy(Qt::StrongFocus);
        m_view = new CMfcglView(m_document.get(), m_frame);
        (new QVBoxLayout(m_frame))->addWidget(m_view);
        mdi->addSubWindow(m_frame);
    }
    void TearDown() override
    {
        m_area.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_documentService.reset();
        m_document.reset();
    }
    CNode* AddNode(CNode* node)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return node;
    }
    // The view joins the document (it needs its render context for that).
    bool StartView()
    {
        if (!orvia::EglContext::Root())
            return false;
        CDualGL::Register();
        if (!m_view->OnCreate())
            return false;
        m_area->show();
        QApplication::setActiveWindow(m_area.get());
        return true;
    }
    void Select(CNode* node)
    {
        m_document->ClearTimelineSelection();
        ASSERT_TRUE(m_document->SetSelectedNode(node));
        m_document->SetCurrentNode(node);
    }
    void Focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    QString WindowText()
    {
        CMyDisplayData& data = m_window->LegacyWindow().DisplayData();
        data.Layout();
        QString text;
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() != 0)
                continue;
            const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
            text += QString::fromUcs4(&code, 1);
        }
        return text;
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    CWindow2D* m_window = nullptr;
    CNode* m_text = nullptr;
    CNode* m_logo = nullptr;
    std::unique_ptr<QWidget> m_area;
    QLineEdit* m_field = nullptr;
    CMfcglView* m_view = nullptr; // owned by its frame
    QWidget* m_frame = nullptr; // owned by its child window
};

#define START_DELETE_VIEW_OR_SKIP()                                                                             \
    do {                                                                                                        \
        if (!StartView())                                                                                       \
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();                         \
    } while (0)

TEST_F(CanvasDeleteKey, TheFocusIsTheViewsWhenTheViewOrItsFrameHoldsIt)
{
    START_DELETE_VIEW_OR_SKIP();
    Focus(m_view);
    EXPECT_TRUE(m_view->HasKeyboardFocus());
    Focus(m_frame);
    EXPECT_TRUE(m_view->HasKeyboardFocus()) << "the frame the view sits in";
    Focus(m_field);
    EXPECT_FALSE(m_view->HasKeyboardFocus());
    m_field->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(m_view->HasKeyboardFocus()) << "no focus at all";
}

TEST_F(CanvasDeleteKey, WithTheFocusInTheViewDeleteTakesTheCharacterAfterTheCaretOfTheSelectedWindow)
{
    START_DELETE_VIEW_OR_SKIP();
    Select(m_text);
    CPelmar2dCGWnd& engine = m_window->LegacyWindow();
    ASSERT_TRUE(engine.OnChar2DCG('N'));
    ASSERT_TRUE(engine.OnChar2DCG('e'));
    ASSERT_TRUE(engine.OnChar2DCG('w'));
    ASSERT_TRUE(engine.OnChar2DCG('s'));
    ASSERT_TRUE(engine.OnKeyDown(kHomeKey));
    m_document->SetModified(false);
    Focus(m_view);

    ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_DELETE));
    EXPECT_EQ(WindowText(), QStringLiteral("ews"));
    EXPECT_TRUE(m_scene->ContainsNode(m_text)) << "the window stays";
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(CanvasDeleteKey, TheViewsDeleteKeepsSelectedNodesAndTheDocumentsDeletesThemWithTheFocusElsewhere)
{
    START_DELETE_VIEW_OR_SKIP();
    struct Case
    {
        const char* where;
        QWidget* focus;
        bool nodeStays;
    };
    const Case cases[] = {
        {"the view", m_view, true},
        {"the view's frame", m_frame, true},
        {"another window", m_field, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CNode* logo = m_scene->ContainsNode(m_logo) ? m_logo : AddNode(orvia::test::MakeNode(0, "Logo", m_scene));
        m_logo = logo;
        Select(logo);
        Focus(c.focus);
        ASSERT_TRUE(m_document->OnCommand(orvia::cmd::ID_EDIT_DELETE));
        EXPECT_EQ(m_scene->ContainsNode(logo), c.nodeStays);
    }
}

TEST_F(CanvasDeleteKey, ADeleteKeyPressedInTheViewDeletesInTheWindowAndKeepsSelectedObjects)
{
    START_DELETE_VIEW_OR_SKIP();
    Select(m_text);
    CPelmar2dCGWnd& engine = m_window->LegacyWindow();
    ASSERT_TRUE(engine.OnChar2DCG('O'));
    ASSERT_TRUE(engine.OnChar2DCG('n'));
    ASSERT_TRUE(engine.OnKeyDown(kHomeKey));
    m_document->SetModified(false);
    Focus(m_view);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    ASSERT_TRUE(QApplication::sendEvent(m_view, &press));
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(WindowText(), QStringLiteral("n"));
    EXPECT_TRUE(m_document->IsModified());

    // A selected object that is not a text window stays where it is.
    Select(m_logo);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    ASSERT_TRUE(QApplication::sendEvent(m_view, &again));
    EXPECT_TRUE(again.isAccepted());
    EXPECT_TRUE(m_scene->ContainsNode(m_logo));
    EXPECT_EQ(WindowText(), QStringLiteral("n"));
}

} // namespace
