// The scene proxy's editing members on a canvas document: Group with
// nothing selected, GroupByNames counting a name given twice twice and
// skipping names of no node, Ungroup of a node in no group, Erase of a
// closed scene, Erase's templates-leave-text mode (on the user-interface
// thread only), and static objects whose ids are never used twice.

#include "automation/elements/CustomPrimitiveProxy.h"
#include "automation/SceneDocumentChannels.h"
#include "automation/ports/ObjectClasses.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "document/message/CustomPrimitive.h"
#include "document/ports/DocumentView.h"
#include "document/undo/UndoList.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/ports/ObjectPropertyMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class SceneProxyEditing : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        auto channels = std::make_unique<orvia::test::SceneDocumentChannels>();
        orvia::test::SceneDocumentChannels* held = channels.get();
        m_document = std::make_unique<CTimelineDoc>(std::move(channels));
        m_scene = std::make_unique<CSceneGraph>(false, m_document.get());
        held->scene = m_scene.get();
        // The undo steps reach the document as a service.
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_proxy = new CSceneProxy(*m_scene, static_cast<CDispatchObject*>(nullptr));
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_documentService.reset();
        m_scene.reset();
        m_document.reset();
        SceneTest::TearDown();
    }

    CNode* Add(const char* name)
    {
        CNode* node = orvia::test::MakeNode(ptype::Image2D, QString::fromLatin1(name), m_scene.get());
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    Variant Call(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                        std::move(arguments), &result, nullptr),
                  S_OK)
            << name;
        return result;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    std::unique_ptr<CSceneGraph> m_scene;
    CSceneProxy* m_proxy = nullptr;
};

TEST_F(SceneProxyEditing, GroupWithNothingSelectedMakesNothing)
{
    Add("Title");
    Add("Logo");
    m_document->ClearTimelineSelection(m_scene.get());
    const int32_t before = m_scene->NodeCount();
    Call("Group", {Variant::FromString(QStringLiteral("Lower Third"))});
    EXPECT_EQ(m_scene->NodeCount(), before);
    EXPECT_EQ(m_scene->FindNodeW(QStringLiteral("Lower Third"), nullptr), nullptr);
}

TEST_F(SceneProxyEditing, GroupByNamesCountsEachNameGiven)
{
    CNode* title = Add("Title");
    Add("Logo");
    const std::vector<Variant> names = {Variant::FromString(QStringLiteral("title")), Variant::FromString(QStringLiteral("Logo")),
                                        Variant::FromString(QStringLiteral("Title")), Variant::FromString(QStringLiteral("Nobody"))};
    EXPECT_EQ(Call("GroupByNames", {Variant::FromString(QStringLiteral("A name longer than twenty")), Variant::FromArray(names)})
                  .Int64(),
              3);
    ASSERT_NE(title->GetParent(), nullptr);
    EXPECT_EQ(QString::fromStdString(title->GetParent()->GetName()), QStringLiteral("A name longer than t"));
    EXPECT_EQ(Call("GroupByNames", {Variant::FromString(QStringLiteral("G")), Variant::FromArray({})}).Int64(), 0);

    // A node in no group and without children: Ungroup leaves it.
    CNode* loose = Add("Loose");
    const int32_t before = m_scene->NodeCount();
    Call("Ungroup", {Variant::FromString(QStringLiteral("Loose")), Variant::FromBool(true)});
    EXPECT_EQ(m_scene->NodeCount(), before);
    EXPECT_EQ(loose->GetParent(), nullptr);
}

TEST_F(SceneProxyEditing, StaticObjectIdsAreNeverUsedTwice)
{
    EXPECT_EQ(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Ticker"))}).Int64(), 0);
    EXPECT_EQ(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Ticker"))}).Int64(), 1);
    EXPECT_EQ(Call("DeleteStaticObject", {Variant::FromI4(0)}).Int64(), -1);
    EXPECT_EQ(Call("DeleteStaticObject", {Variant::FromI4(7)}).Int64(), -1);
    EXPECT_EQ(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Ticker"))}).Int64(), 2);
    EXPECT_EQ(Call("StaticObjectCount").Int64(), 2);
    auto* first = dynamic_cast<CCustomPrimitiveProxy*>(DispatchOf(Call("StaticObject", {Variant::FromI4(0), Variant::FromBool(false)})));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 1);
    first->Release();
    auto* byId = dynamic_cast<CCustomPrimitiveProxy*>(DispatchOf(Call("StaticObject", {Variant::FromI4(2), Variant::FromBool(true)})));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->GetId(), 2);
    byId->Release();
    EXPECT_EQ(DispatchOf(Call("StaticObject", {Variant::FromI4(0), Variant::FromBool(true)})), nullptr);
}

// One class a plug-in registered, "Ticker" as class 600.
class EditingObjectClasses : public IObjectClasses
{
public:
    int32_t RegisterObject(const QString&) override { return -1; }
    int32_t RegisterEventHandler(const QString&, int32_t, const QString&, IAutomationPlugin*) override { return -1; }
    std::vector<int32_t> KindsFromMask(const std::vector<QString>&) const override { return {}; }
    bool LookupObject(const QString& name, int32_t* classId) const override
    {
        if (name != QStringLiteral("Ticker"))
            return false;
        *classId = 600;
        return true;
    }
    QString ClassName(int32_t) const override { return {}; }
};

// The namespace editors, recording what they were asked to edit.
class EditingPropertyEditors : public views::IObjectPropertyMenu
{
public:
    void BuildContextMenu(QMenu&, int32_t, bool) const override {}
    bool RunEditorCommand(CPrimitive& primitive, int32_t commandId, int32_t classId, QWidget*) override
    {
        edited = &primitive;
        command = commandId;
        editedClass = classId;
        return true;
    }
    CPrimitive* edited = nullptr;
    int32_t command = 0;
    int32_t editedClass = 0;
};

TEST_F(SceneProxyEditing, EditStaticObjectRunsTheEditorOfARegisteredClassOnly)
{
    EditingObjectClasses classes;
    EditingPropertyEditors editors;
    ScopedService<IObjectClasses> installedClasses(&classes);
    ScopedService<views::IObjectPropertyMenu> installedEditors(&editors);
    const int32_t ticker = static_cast<int32_t>(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Ticker"))}).Int64());
    const int32_t clock = static_cast<int32_t>(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Clock"))}).Int64());

    Call("EditStaticObject", {Variant::FromI4(41000), Variant::FromI4(clock)});
    EXPECT_EQ(editors.edited, nullptr) << "no plug-in registered the class";
    Call("EditStaticObject", {Variant::FromI4(41000), Variant::FromI4(99)});
    EXPECT_EQ(editors.edited, nullptr) << "no object of that id";

    Call("EditStaticObject", {Variant::FromI4(41000), Variant::FromI4(ticker)});
    EXPECT_EQ(editors.edited, static_cast<CPrimitive*>(m_document->FindCustomPrimitive(ticker)));
    EXPECT_EQ(editors.command, 41000);
    EXPECT_EQ(editors.editedClass, 600);
}

// The canvas view the document needs to turn templates into free text.
class EditingCanvasView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
};

TEST_F(SceneProxyEditing, EraseTemplatesLeaveTextKeepsTheTextOnTheUiThreadOnly)
{
    static const bool registered = [] {
        CWindow2D::RegisterKinds();
        return true;
    }();
    (void)registered;
    EditingCanvasView view;
    m_document->AddView(&view);
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    window->SetSize(800, 200);
    window->SetWindowRect({0, 0, 800, 200});
    window->LegacyWindow().Resize({0, 0, 800, 200});
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("free"));
    tagTemplate0 settings;
    settings.placement = {0, 100, 200, 140};
    settings.text = QStringLiteral("Headline");
    window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    const auto regions = [&] { return window->LegacyWindow().DisplayData().ElementList().GetNumberOfTextRegions(); };
    ASSERT_EQ(regions(), 2);

    // From another thread the text windows are left alone.
    std::thread client([&] {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QStringLiteral("Erase"), DISPATCH_METHOD, {Variant::FromI2(9)}, &result, nullptr), S_OK);
    });
    client.join();
    EXPECT_EQ(regions(), 2);
    EXPECT_EQ(m_document->GetUndoList().Count(), 0);

    Call("Erase", {Variant::FromI2(9)});
    EXPECT_EQ(regions(), 1);
    EXPECT_EQ(m_document->GetUndoList().Count(), 1);
    m_document->RemoveView(&view);
}

TEST_F(SceneProxyEditing, AClosedSceneAnswersNeutrally)
{
    m_scene.reset();
    EXPECT_EQ(Call("AddStaticObject", {Variant::FromString(QStringLiteral("Ticker"))}).Int64(), -1);
    EXPECT_EQ(Call("StaticObjectCount").Int64(), 0);
    EXPECT_EQ(Call("GroupByNames", {Variant::FromString(QStringLiteral("G")), Variant::FromString(QStringLiteral("Title"))})
                  .Int64(),
              0);
}

} // namespace
