// The canvas view's object context menu with the registry of custom
// properties behind it: a right-click on the selected object offers the
// namespaces of its class, and the entry chosen opens that namespace's
// editor on the object.

#include "plugins/properties/CustomProperties.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/CustomPropertyContextDialog.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"
#include "views/ports/ObjectPropertyMenu.h"
#include "views/ports/PluginMouseEvents.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

const CS kCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// Plug-ins that take every press of the canvas.
class TakingMouse : public views::IPluginMouseEvents
{
public:
    bool OnMouseDown(int32_t button, uint32_t, int32_t, int32_t) override
    {
        presses.push_back(button);
        return true;
    }
    bool OnMouseMove(int32_t, uint32_t, int32_t, int32_t) override { return false; }
    bool OnMouseUp(int32_t, uint32_t, int32_t, int32_t) override { return true; }
    std::vector<int32_t> presses;
};

// The canvas document on its frame-buffer manager, its canvas buffer with a
// new message, and the canvas view showing it on the offscreen platform.
class ObjectContextMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCanvas);
        m_outputs->Bind(nullptr);
        CFrameBuffer* buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(buffer, nullptr);
        ASSERT_TRUE(buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        if (!m_scene->GetDefaultFrameBuffer())
            m_scene->SetDefaultFrameBuffer(buffer);
        m_earlierManager = m_scene->GetPropertyManager();
        m_scene->SetPropertyManager(&m_manager);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(buffer);
        m_view->resize(kCanvas.width, kCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        if (m_scene)
            m_scene->SetPropertyManager(m_earlierManager);
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }
    CNode* AddBox(const char* name)
    {
        CNode* node = m_view->CreateNode(new C2DObjectPrimitive, QString::fromUtf8(name), 0.0, 0.0, 1.0, 1.0, false,
                                         0, -1);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return node;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    plugins::CPropertyManager m_manager;
    IPropertyManager* m_earlierManager = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

// A right-click on the selected object opens its object menu with the
// custom-property namespaces of its class, from the plug-in host's registry; the entry
// chosen opens that namespace's editor, whose OK writes the edited value to
// the object. A press a plug-in takes opens nothing; a namespace hidden by an
// editor with no ProgID leaves the object's menu without its entry.
TEST_F(ObjectContextMenu, ARightClickOnTheSelectedObjectOffersItsCustomPropertiesAndRunsTheirEditor)
{
    plugins::CCustomProperties registry;
    ScopedService<views::IObjectPropertyMenu> menuService{&registry};
    CNode* box = AddBox("Box");
    const QString speed = QStringLiteral("Ticker::Speed Settings");
    registry.RegisterProperty(speed, QStringLiteral("Speed"), 0, Variant::FromString(QStringLiteral("5")),
                              {ptype::Image2D}, QString(), m_scene);
    registry.RegisterProperty(QStringLiteral("Ticker::Clock Face"), QStringLiteral("Hands"), 0,
                              Variant::FromString(QStringLiteral("2")), {ptype::ClockTimer}, QString(), m_scene);
    m_document->UpdateAllViews(nullptr, hint::kSelectNode, box);
    ASSERT_EQ(m_document->GetSelectedNode(m_scene), box);
    const auto valueOf = [&] {
        Variant value;
        return box->GetPrimitive()->GetPropertyValue(speed, QStringLiteral("Speed"), &value, -1)
                   ? value.String().toStdString()
                   : std::string("-");
    };
    ASSERT_EQ(valueOf(), "5") << "the registration reached the object";

    // The open menu's entries; the first is chosen. Then the editor: its
    // rows, an edit and OK.
    std::vector<std::string> offered;
    std::vector<std::string> rows;
    int menusOpened = 0;
    std::string title;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menusOpened;
            title = menu->title().toStdString();
            QAction* entry = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Speed Settings") || action->text() == QStringLiteral("Clock Face"))
                    offered.push_back(action->text().toStdString());
                if (action->text() == QStringLiteral("Speed Settings"))
                    entry = action;
            }
            if (!entry) {
                menu->close();
                return;
            }
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        auto* dialog = dynamic_cast<plugins::CCustomPropertyContextDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* grid = dialog->findChild<QTableWidget*>();
        for (int row = 0; grid && row < grid->rowCount(); ++row)
            rows.push_back(grid->item(row, 0)->text().toStdString() + "=" + grid->item(row, 1)->text().toStdString());
        if (grid && grid->rowCount() == 1)
            grid->item(0, 1)->setText(QStringLiteral("9"));
        QCoreApplication::processEvents();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    watcher.start();
    const QPoint onTheBox(340, 240);
    QTest::mouseClick(m_view.get(), Qt::RightButton, {}, onTheBox);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(title, "Bitmap") << "the image's object menu";
    EXPECT_EQ(offered, std::vector<std::string>{"Speed Settings"}) << "only the namespace of the object's class";
    EXPECT_EQ(rows, std::vector<std::string>{"Speed=5"});
    EXPECT_EQ(valueOf(), "9") << "OK wrote the edited value to the object";

    {
        TakingMouse plugins;
        ScopedService<views::IPluginMouseEvents> taking{&plugins};
        QTest::mouseClick(m_view.get(), Qt::RightButton, {}, onTheBox);
        EXPECT_EQ(plugins.presses, std::vector<int32_t>{views::IPluginMouseEvents::kRightButton});
        EXPECT_EQ(menusOpened, 1) << "a plug-in took the press: no menu";
    }
    registry.RegisterEditor(speed, QString(), {ptype::Image2D});
    offered.clear();
    QTest::mouseClick(m_view.get(), Qt::RightButton, {}, onTheBox);
    EXPECT_EQ(menusOpened, 2) << "the object's menu still opens";
    EXPECT_TRUE(offered.empty()) << "with nothing of the namespace to offer";
    watcher.stop();
}


} // namespace
} // namespace orvia::test
