// The text members of a node object over text windows, 3D templates and
// other nodes: presentation kind, scroll direction and rate, the scene
// camera switch, the face and the font (through the canvas view's
// apply-font message), and the text-window node object's row count; the
// answers of a gone node and of nodes of another kind. The text-window
// node object as a row and a field hand it out: its own members over the
// window, the node object's through its table, and AddRow without a view.

#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/RowElementProxy.h"
#include "automation/nodeproxy/2DWindowNodeProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/TextWindowNodeMembers.h"
#include "core/types/FontRecords.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakePropertyManager.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A canvas view that selects every node and keeps the fonts it is given.
class TextNodeCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    bool SelectNode(CNode& node) override
    {
        selected.push_back(&node);
        return true;
    }
    bool ApplyFontToSelection(const LogFontA& font, const EFFPAR& effects) override
    {
        applied.push_back({font, effects.applyMode});
        return true;
    }

    struct Applied
    {
        LogFontA font;
        int32_t applyMode;
    };
    std::vector<CNode*> selected;
    std::vector<Applied> applied;
};

class TextNodeMembers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_properties.byContainer = true;
        m_scene.SetPropertyManager(&m_properties);
    }
    CNode* Add(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }

    test::FakePropertyManager m_properties;
    CSceneGraph m_scene{false};
};

TEST_F(TextNodeMembers, AThreeDTemplatesStyleIsItsModeWithTypeOnAsSix)
{
    auto* textTemplate = new C3DTemplate;
    CNode* node = Add(textTemplate);
    textTemplate->SetAnimationMode(C3DTemplateEditor::kTypeOn);
    EXPECT_EQ(TextNodeStyle(node), 6);
    for (int32_t refused : {3, 4, 5, -1}) {
        SetTextNodeStyle(node, refused);
        EXPECT_EQ(textTemplate->GetAnimationMode(), C3DTemplateEditor::kTypeOn) << refused;
    }
    SetTextNodeStyle(node, 1);
    EXPECT_EQ(textTemplate->GetAnimationMode(), C3DTemplateEditor::kCrawl);
    SetTextNodeStyle(node, 6);
    EXPECT_EQ(textTemplate->GetAnimationMode(), C3DTemplateEditor::kTypeOn);

    CNode* window = Add(new CWindow2D(CWindow2D::kRoll));
    EXPECT_EQ(TextNodeStyle(window), CWindow2D::kRoll) << "a window's kind";
    SetTextNodeStyle(window, 0);
    EXPECT_EQ(TextNodeStyle(window), CWindow2D::kRoll) << "a window keeps its kind";
    EXPECT_EQ(TextNodeStyle(nullptr), -1);
}

TEST_F(TextNodeMembers, OnlyCrawlsRollsAndScrollingTemplatesHaveADirection)
{
    CNode* crawl = Add(new CWindow2D(CWindow2D::kCrawl));
    SetTextNodeScrollDirection(crawl, 1);
    EXPECT_EQ(TextNodeScrollDirection(crawl), 1);
    SetTextNodeScrollDirection(crawl, 2);
    EXPECT_EQ(TextNodeScrollDirection(crawl), 1) << "2 is no direction";
    SetTextNodeScrollDirection(crawl, 0);
    EXPECT_EQ(TextNodeScrollDirection(crawl), 0);

    CNode* plain = Add(new CWindow2D(CWindow2D::kText));
    SetTextNodeScrollDirection(plain, 1);
    EXPECT_EQ(TextNodeScrollDirection(plain), -1);

    auto* textTemplate = new C3DTemplate;
    CNode* node = Add(textTemplate);
    EXPECT_EQ(TextNodeScrollDirection(node), -1) << "a static template";
    textTemplate->SetAnimationMode(C3DTemplateEditor::kRoll);
    EXPECT_EQ(TextNodeScrollDirection(node), 1);
    SetTextNodeScrollDirection(node, 0);
    EXPECT_NE(textTemplate->Editor().GetOption(C3DTemplateEditor::kReverseScroll), 0) << "the reverse way";
    EXPECT_EQ(TextNodeScrollDirection(node), 0);
    EXPECT_EQ(TextNodeScrollDirection(nullptr), -1);
}

TEST_F(TextNodeMembers, RateCameraAndRowsOfWindowsAndOfOtherNodes)
{
    CNode* plain = Add(new CWindow2D(CWindow2D::kText));
    CNode* image = Add(new C2DObjectPrimitive);
    EXPECT_EQ(TextNodeRate(plain), 0.0);
    EXPECT_EQ(TextNodeRate(image), -1.0);
    EXPECT_EQ(TextNodeRate(nullptr), -1.0);
    CNode* crawl = Add(new CWindow2D(CWindow2D::kCrawl));
    SetTextNodeRate(crawl, 4.5);
    EXPECT_EQ(TextNodeRate(crawl), 4.5);

    EXPECT_TRUE(TextNodeUseSceneCamera(image));
    EXPECT_TRUE(TextNodeUseSceneCamera(nullptr));
    SetTextNodeUseSceneCamera(plain, false);
    EXPECT_FALSE(TextNodeUseSceneCamera(plain));
    SetTextNodeUseSceneCamera(plain, true);
    EXPECT_TRUE(TextNodeUseSceneCamera(plain));

    auto* window = dynamic_cast<CWindow2D*>(plain->GetPrimitive());
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("One\rTwo"));
    EXPECT_EQ(TextWindowRowCount(window, plain), 2);
    EXPECT_EQ(TextWindowRowCount(nullptr, plain), 2) << "the node's window";
    EXPECT_EQ(TextWindowRowCount(nullptr, nullptr), 0) << "a gone node";
}

TEST_F(TextNodeMembers, FaceNamesAreCutToTheFaceFieldAndFontsGoThroughTheView)
{
    CNode* plain = Add(new CWindow2D(CWindow2D::kText));
    SetTextNodeFontName(plain, QString(40, QLatin1Char('F')));
    EXPECT_EQ(TextNodeFontName(plain), QString(31, QLatin1Char('F')));
    EXPECT_EQ(TextNodeFontName(nullptr), QString());

    CDispatchObject* font = TextNodeFont(plain);
    ASSERT_NE(font, nullptr);
    TextNodeCanvas canvas;
    SetTextNodeFont(plain, font);
    EXPECT_TRUE(canvas.applied.empty()) << "no view";
    {
        ScopedService<IElementCanvas> view(&canvas);
        SetTextNodeFont(plain, font);
        SetTextNodeFont(plain, nullptr);
    }
    ASSERT_EQ(canvas.applied.size(), 1u);
    EXPECT_EQ(canvas.applied[0].applyMode, 1) << "text windows take it";
    EXPECT_EQ(std::string(canvas.applied[0].font.lfFaceName), std::string(31, 'F'));
    EXPECT_EQ(canvas.selected, std::vector<CNode*>{plain});
    font->Release();

    // A template's font moves the caret after its last character.
    auto* textTemplate = new C3DTemplate;
    CNode* node = Add(textTemplate);
    textTemplate->ReplaceText(QStringLiteral("Storm"));
    textTemplate->SetSelectionRange(1, 2);
    CDispatchObject* templateFont = TextNodeFont(node);
    ASSERT_NE(templateFont, nullptr);
    int32_t first = -1;
    int32_t end = -1;
    textTemplate->GetSelectionRange(&first, &end);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(end, 5);
    templateFont->Release();
}

// A member of `object` by name: its answer, and the call's result in *hr.
Variant WindowNodeCall(CDispatchObject& object, const char* name, uint16_t flags, std::vector<Variant> arguments = {},
                       HRESULT* hr = nullptr)
{
    Variant result;
    const HRESULT answer = object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result);
    if (hr)
        *hr = answer;
    return result;
}

QString WindowNodeClassOf(const Variant& value)
{
    CDispatchObject* object = DispatchOf(value);
    QString name = object ? QString::fromLatin1(object->ClassName()) : QString();
    if (object)
        object->Release();
    return name;
}

TEST_F(TextNodeMembers, LegacyModeIsTheWindowsStoredScalingMode)
{
    // Mode 1 keeps the node's scale out of the window's layout, as a window
    // inserted into an older message has it.
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = Add(window);
    CDispatchObject* proxy = MakeTextWindowNodeProxy(window);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYGET).Int64(), 0);
    WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYPUT, {Variant::FromI4(1)});
    EXPECT_EQ(window->GetScalingMode(), 1);
    EXPECT_EQ(WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYGET).Int64(), 1);
    window->SetScalingMode(0);
    EXPECT_EQ(WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYGET).Int64(), 0) << "read from the window";

    m_scene.RemoveNode(node, true, false);
    WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYPUT, {Variant::FromI4(1)});
    EXPECT_EQ(WindowNodeCall(*proxy, "LegacyMode", DISPATCH_PROPERTYGET).Int64(), 0) << "its node died";
    proxy->Release();
}

TEST_F(TextNodeMembers, AWindowsNodeObjectCountsRowsJustifiesAndKeepsTheNodeMembers)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = Add(window);
    node->SetName(QStringLiteral("Credits"));
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("One\rTwo\rThree"));
    CDispatchObject* proxy = MakeTextWindowNodeProxy(window);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->ClassName(), "C2DWindowNodeProxy");
    EXPECT_EQ(WindowNodeCall(*proxy, "RowCount", DISPATCH_PROPERTYGET).Int64(), 3);
    EXPECT_EQ(WindowNodeCall(*proxy, "Name", DISPATCH_PROPERTYGET).String(), QStringLiteral("Credits"))
        << "the node object's members through the inherited table";
    EXPECT_EQ(WindowNodeClassOf(WindowNodeCall(*proxy, "Background", DISPATCH_PROPERTYGET)),
              QStringLiteral("CBackgroundProxy"));

    HRESULT hr = S_OK;
    WindowNodeCall(*proxy, "Justify", DISPATCH_PROPERTYGET, {}, &hr);
    EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND) << "Justify is write-only";
    WindowNodeCall(*proxy, "RowCount", DISPATCH_PROPERTYPUT, {Variant::FromI4(1)}, &hr);
    EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND) << "RowCount is read-only";
    WindowNodeCall(*proxy, "Justify", DISPATCH_PROPERTYPUT, {Variant::FromI4(2)}, &hr);
    EXPECT_EQ(hr, S_OK);

    // Without a canvas view AddRow adds nothing and answers the current row.
    EXPECT_EQ(WindowNodeClassOf(WindowNodeCall(*proxy, "AddRow", DISPATCH_METHOD)), QStringLiteral("CRowElementProxy"));
    EXPECT_EQ(WindowNodeCall(*proxy, "RowCount", DISPATCH_PROPERTYGET).Int64(), 3);

    m_scene.RemoveNode(node, true, false);
    EXPECT_EQ(WindowNodeCall(*proxy, "RowCount", DISPATCH_PROPERTYGET, {}, &hr).Int64(), 0) << "its node died";
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(WindowNodeClassOf(WindowNodeCall(*proxy, "Background", DISPATCH_PROPERTYGET)),
              QStringLiteral("CBackgroundProxy"))
        << "a background of no window";
    EXPECT_EQ(DispatchOf(WindowNodeCall(*proxy, "AddRow", DISPATCH_METHOD)), nullptr);
    WindowNodeCall(*proxy, "Justify", DISPATCH_PROPERTYPUT, {Variant::FromI4(2)}, &hr);
    EXPECT_EQ(hr, S_OK) << "nothing to justify";
    proxy->Release();
}

TEST_F(TextNodeMembers, RowsAndFieldsHandOutTheWindowsNodeObject)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = Add(window);
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("One\rTwo"));
    tagTemplate0 settings;
    settings.number = 3;
    settings.name = QStringLiteral("Name");
    settings.placement = {10, 10, 200, 40};
    settings.text = QStringLiteral("Anna");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);

    const uint16_t key = window->LegacyWindow().DLObject().CurrentRow();
    CDispatchObject* elements[] = {new CRowElementProxy(window, key, 0, node),
                                   new CRowBasedElementProxy(window, element->RowBased(), node)};
    for (CDispatchObject* owner : elements) {
        for (const char* member : {"TextWindow", "Node"}) {
            Variant made = WindowNodeCall(*owner, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
            CDispatchObject* windowNode = DispatchOf(made);
            ASSERT_NE(windowNode, nullptr) << owner->ClassName() << " " << member;
            EXPECT_STREQ(windowNode->ClassName(), "C2DWindowNodeProxy") << owner->ClassName() << " " << member;
            EXPECT_EQ(WindowNodeCall(*windowNode, "RowCount", DISPATCH_PROPERTYGET).Int64(),
                      TextWindowRowCount(window, node));
            windowNode->Release();
        }
        owner->Release();
    }
    CWindow2D loose(CWindow2D::kText);
    EXPECT_EQ(MakeTextWindowNodeProxy(&loose), nullptr) << "a window of no node";
    EXPECT_EQ(MakeTextWindowNodeProxy(Add(new C2DObjectPrimitive)->GetPrimitive()), nullptr) << "not a window";
}

} // namespace
