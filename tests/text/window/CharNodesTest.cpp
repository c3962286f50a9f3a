// Character nodes of a text window: the scene node an element gets for
// advanced text effects (made once, named after the element, timed like the
// window's node, with the window's mask settings), their release, their
// record in the window record, and the effect-node collection that makes them.
//
// The window makes the node's primitive through the primitive factory (type
// 17); here a recording stand-in is registered for it.

#include "text/window/RecordingCharPrimitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/CharElementPrimitive.h"
#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using orvia::test::RecordingGL;

using orvia::test::g_alive;
using orvia::test::g_loads;
using orvia::test::g_throwOnLoad;
using orvia::test::MakePlain;
using orvia::test::MakeRecording;
using orvia::test::Recorded;
using orvia::test::RecordingCharPrimitive;

class CharNodes : public orvia::test::RecordingGLWindowTest
{
protected:
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, &MakeRecording);
        g_loads = 0;
        g_throwOnLoad = 0;
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, nullptr);
        RecordingGLWindowTest::TearDown();
    }
    CMyElementOL& List(CWindow2D& w) { return w.LegacyWindow().DisplayData().ElementList(); }
    CMyElementObj* AddChar(CWindow2D& w, char32_t code)
    {
        return List(w).Insert(List(w).GetCount(), std::make_unique<CMyCharObj>(code));
    }
    CLegacy2DElement* AddTemplate(CWindow2D& w, const QString& text)
    {
        tagTemplate0 settings;
        settings.placement = {10, 10, 310, 60};
        settings.number = 1;
        settings.name = QStringLiteral("Field 1");
        settings.text = text;
        CLegacy2DElement* element = w.LegacyWindow().DLObject().AddLegacy2D(&settings);
        w.LegacyWindow().DisplayData().Layout();
        return element;
    }

    CWindow2D window;
};

TEST_F(CharNodes, ANodeIsMadeOnceNamedAfterItsElement)
{
    CMyElementObj* a = AddChar(window, U'A');
    bool special = true;
    CNode* node = window.GetCharNode(a, &special, false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(a->Node(), node);
    EXPECT_EQ(node->GetName(), "A");
    EXPECT_EQ(node->GetRefCount(), 1) << "the element holds the one reference";
    RecordingCharPrimitive* primitive = Recorded(node);
    ASSERT_NE(primitive, nullptr);
    EXPECT_TRUE(primitive->began);
    EXPECT_EQ(primitive->element, a);
    EXPECT_EQ(primitive->window, &window);
    EXPECT_EQ(primitive->prepared, 1);
    EXPECT_TRUE(primitive->preparedWithNode);
    EXPECT_TRUE(special) << "an ordinary character leaves the flag as it was";

    const int alive = g_alive;
    EXPECT_EQ(window.GetCharNode(a, nullptr, true), node);
    EXPECT_EQ(g_alive, alive) << "no second primitive";
    EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(CharNodes, WhichElementsGetANode)
{
    // Rotation records: turned by 200 and by 90 degrees.
    auto& rotations = window.LegacyWindow().DisplayData().RotationMap();
    auto turned = std::make_unique<CMyRotationRecord>();
    turned->m_entries.push_back({0, 200});
    auto tilted = std::make_unique<CMyRotationRecord>();
    tilted->m_entries.push_back({0, 90});
    auto withRotation = [](uint16_t key) {
        auto character = std::make_unique<CMyCharObj>(U'r');
        character->SetKey(key);
        return character;
    };

    struct Case
    {
        const char* what;
        std::unique_ptr<CMyElementObj> element;
        bool deleted;
        bool node;
        bool special;
    };
    std::vector<Case> cases;
    cases.push_back({"character", std::make_unique<CMyCharObj>(U'x'), false, true, false});
    cases.push_back({"upside-down character", withRotation(rotations.Add(std::move(turned))), false, true, true});
    cases.push_back({"tilted character", withRotation(rotations.Add(std::move(tilted))), false, true, false});
    cases.push_back({"unknown rotation", withRotation(0x7777), false, true, false});
    cases.push_back({"space", std::make_unique<CMyCharObj>(U' '), false, false, false});
    cases.push_back({"deleted character", std::make_unique<CMyCharObj>(U'x'), true, false, false});
    cases.push_back({"image", std::make_unique<CMyBitmapObj>(1, 1, 40, 20), false, true, true});
    cases.push_back({"movie", std::make_unique<CMyBitmapObj>(10, 2, 40, 20), false, true, true});
    for (Case& c : cases) {
        CMyElementObj* element = List(window).Insert(List(window).GetCount(), std::move(c.element));
        if (c.deleted)
            element->SetDelFlag();
        bool special = false;
        CNode* node = window.GetCharNode(element, &special, false);
        EXPECT_EQ(node != nullptr, c.node) << c.what;
        EXPECT_EQ(special, c.special) << c.what;
        EXPECT_EQ(element->Node(), node) << c.what;
    }
    EXPECT_EQ(window.GetCharNode(nullptr, nullptr, true), nullptr);

    // Without a character primitive class nothing is made.
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, &MakePlain);
    CMyElementObj* b = AddChar(window, U'b');
    EXPECT_EQ(window.GetCharNode(b, nullptr, false), nullptr);
    EXPECT_EQ(b->Node(), nullptr);
}

TEST_F(CharNodes, TheNodeTakesTheWindowNodesFramesAndTheMaskSettings)
{
    auto* owned = new CWindow2D;
    CNode* windowNode = new CNode(owned, nullptr, true);
    windowNode->AddRef();
    ASSERT_TRUE(windowNode->SetStartFrame(10, true));
    ASSERT_TRUE(windowNode->GetTransformation()->Resize(39.0f, false, true));
    owned->SetMaskInside(true);
    owned->SetMaskGroup(3);

    CMyElementObj* a = AddChar(*owned, U'A');
    CNode* node = owned->GetCharNode(a, nullptr, false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetStartFrame(), 10);
    EXPECT_EQ(node->GetEndFrame(), windowNode->GetEndFrame());
    EXPECT_EQ(node->GetEndFrame(), 49);
    RecordingCharPrimitive* primitive = Recorded(node);
    ASSERT_NE(primitive, nullptr);
    EXPECT_TRUE(primitive->maskInside);
    EXPECT_EQ(primitive->maskGroup, 3);

    // The window's destruction gives the element's node back.
    const int alive = g_alive;
    windowNode->Release();
    EXPECT_EQ(g_alive, alive - 1);
}

TEST_F(CharNodes, ReleaseClearsTheElementsAndBlurFieldsFromThePosition)
{
    CMyElementObj* first = AddChar(window, U'A');
    CMyElementObj* second = AddChar(window, U'B');
    second->SetBlurElement(std::make_unique<CMyCharObj>(U'B'));
    CMyElementObj* blur = second->GetBlurElement();
    CLegacy2DElement* field = AddTemplate(window, QStringLiteral("Hi"));
    ASSERT_NE(field, nullptr);
    CMyCharObj* rowChar = field->RowBased()->LegacyRowArray().at(0)->Entries().at(0).GetCharacter();
    ASSERT_NE(rowChar, nullptr);

    CNode* firstNode = window.GetCharNode(first, nullptr, false);
    CNode* secondNode = window.GetCharNode(second, nullptr, false);
    ASSERT_NE(window.GetCharNode(blur, nullptr, false), nullptr);
    ASSERT_NE(window.GetCharNode(rowChar, nullptr, false), nullptr);
    ASSERT_NE(window.GetCharNode(field, nullptr, false), nullptr);
    // A scene keeps the second node: it outlives the release, detached.
    secondNode->AddRef();
    const int alive = g_alive;

    window.ReleaseCharNodes(1);
    EXPECT_EQ(first->Node(), firstNode) << "elements before the position keep theirs";
    EXPECT_EQ(second->Node(), nullptr);
    EXPECT_EQ(blur->Node(), nullptr);
    EXPECT_EQ(rowChar->Node(), nullptr);
    EXPECT_EQ(field->Node(), nullptr);
    EXPECT_EQ(g_alive, alive - 3);
    EXPECT_EQ(secondNode->GetRefCount(), 1);
    RecordingCharPrimitive* kept = Recorded(secondNode);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->element, nullptr);
    EXPECT_EQ(kept->window, nullptr);
    secondNode->Release();

    window.ReleaseCharNodes(0);
    EXPECT_EQ(first->Node(), nullptr);
    EXPECT_EQ(g_alive, alive - 5);
}

TEST_F(CharNodes, NodesStoreAndLoadWithTheWindowRecord)
{
    // Stored characters need the engine's rows and fonts: typed text.
    window.LegacyWindow().DLObject().AddText("A C");
    ASSERT_EQ(List(window).GetCount(), 3);
    CMyElementObj* a = List(window).At(0);
    CMyElementObj* c = List(window).At(2);
    ASSERT_NE(window.GetCharNode(a, nullptr, false), nullptr);
    ASSERT_NE(window.GetCharNode(c, nullptr, false), nullptr);
    const orvia::test::Bytes bytes = orvia::test::StoreRecord(window);

    CWindow2D loaded;
    orvia::test::LoadRecord(loaded, bytes);
    const auto& elements = List(loaded).Elements();
    ASSERT_EQ(elements.size(), 3u);
    for (size_t i : {size_t{0}, size_t{2}}) {
        CNode* node = elements[i]->Node();
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->GetName(), i == 0 ? "A" : "C");
        EXPECT_EQ(node->GetRefCount(), 1);
        RecordingCharPrimitive* primitive = Recorded(node);
        ASSERT_NE(primitive, nullptr);
        EXPECT_EQ(primitive->element, elements[i].get());
        EXPECT_EQ(primitive->window, &loaded);
        EXPECT_EQ(primitive->GetOwnerNode(), node);
    }
    EXPECT_EQ(elements[1]->Node(), nullptr);
    EXPECT_TRUE(loaded.HasEmbeddedNodes());

    // Stored again, the record has the same length (the primitives' property
    // keys are their own, so the bytes are not compared).
    EXPECT_EQ(orvia::test::StoreRecord(loaded).size(), bytes.size());
}

// The characters of a template's rows: every row's characters are stored
// and read back (the walk is the same both ways, however many rows the
// template has); read back without an effect that applies to the template
// their nodes are dropped, and the record stays in step for the template
// after it.
TEST_F(CharNodes, ATemplatesRowNodesLoadBackOnlyWhenAnEffectAppliesToIt)
{
    // The characters of a template with nodes, by name, in row order.
    const auto namesOf = [](const CLegacyRowBased& rowBased) {
        std::vector<std::string> names;
        for (const auto& row : rowBased.LegacyRowArray()) {
            for (const CLegacyRowEntry& entry : row->Entries()) {
                const CMyCharObj* character = entry.GetCharacter();
                if (character && !character->IsSpace() && character->Node())
                    names.push_back(character->Node()->GetName());
            }
        }
        return names;
    };
    const std::vector<std::string> first{"A", "b", "C", "d"};
    const std::vector<std::string> second{"Q"};
    for (const bool effectOnFirst : {true, false}) {
        SCOPED_TRACE(effectOnFirst ? "effects on both templates" : "an effect on the second only");
        CWindow2D w;
        w.SetAdvancedTextFX(true);
        CLegacy2DElement* one = AddTemplate(w, QStringLiteral("Ab\rC d"));
        tagTemplate0 settings;
        settings.placement = {10, 70, 310, 110};
        settings.number = 2;
        settings.name = QStringLiteral("Field 2");
        settings.text = QStringLiteral("Q");
        CLegacy2DElement* two = w.LegacyWindow().DLObject().AddLegacy2D(&settings);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        w.LegacyWindow().DisplayData().Layout();
        ASSERT_EQ(one->RowBased()->LegacyRowArray().size(), 2u);
        CWindow2D::TextFXBlock block{};
        block[0] = 1;   // enabled
        if (effectOnFirst)
            w.SetTextFX(CWindow2D::TemplateTextFXKey(1), &block, nullptr);
        w.SetTextFX(CWindow2D::TemplateTextFXKey(2), &block, nullptr);
        for (CLegacy2DElement* field : {one, two}) {
            for (const auto& row : field->RowBased()->LegacyRowArray()) {
                for (const CLegacyRowEntry& entry : row->Entries()) {
                    if (entry.GetCharacter() && !entry.GetCharacter()->IsSpace()) {
                        ASSERT_NE(w.GetCharNode(entry.GetCharacter(), nullptr, false), nullptr);
                    }
                }
            }
        }
        ASSERT_EQ(namesOf(*one->RowBased()), first);
        const orvia::test::Bytes bytes = orvia::test::StoreRecord(w);

        CWindow2D loaded;
        orvia::test::LoadRecord(loaded, bytes);
        const CMyElementOL& list = List(loaded);
        ASSERT_EQ(list.GetNumberOfTextRegions(), 3);
        EXPECT_EQ(namesOf(*list.GetTextRegionPtr(1)), effectOnFirst ? first : std::vector<std::string>{});
        EXPECT_EQ(namesOf(*list.GetTextRegionPtr(2)), second) << "the second template still reads its nodes";
    }
}

TEST_F(CharNodes, AFailingElementRecordReleasesTheNodesOfTheRestOfTheList)
{
    window.LegacyWindow().DLObject().AddText("ABC");
    ASSERT_EQ(List(window).GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_NE(window.GetCharNode(List(window).At(i), nullptr, false), nullptr);
    const orvia::test::Bytes bytes = orvia::test::StoreRecord(window);

    struct Case
    {
        const char* what;
        orvia::PrimitiveFactory::Maker maker;
        int throwOnLoad;
        size_t keptNodes;   // elements (from the first) that keep their node
    };
    const Case cases[] = {
        {"the second primitive's record throws", &MakeRecording, 2, 1},
        {"the node's primitive is not a character primitive", &MakePlain, 0, 0},
        {"no character primitive class", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, c.maker);
        g_loads = 0;
        g_throwOnLoad = c.throwOnLoad;
        const int alive = g_alive;
        {
            CWindow2D loaded;
            try {
                orvia::test::LoadRecord(loaded, bytes);
                ADD_FAILURE() << c.what << ": the load went through";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << c.what;
            }
            const auto& elements = List(loaded).Elements();
            ASSERT_EQ(elements.size(), 3u) << c.what;
            for (size_t i = 0; i < elements.size(); ++i)
                EXPECT_EQ(elements[i]->Node() != nullptr, i < c.keptNodes) << c.what << ", element " << i;
        }
        EXPECT_EQ(g_alive, alive) << c.what << ": every node read was released";
    }
}

TEST_F(CharNodes, TheEffectCollectionMakesTheNodesOfItsElements)
{
    CMyElementObj* a = AddChar(window, U'A');
    AddChar(window, U' ');
    CMyElementObj* image = List(window).Insert(List(window).GetCount(), std::make_unique<CMyBitmapObj>(1, 1, 40, 20));
    a->SetBlurElement(std::make_unique<CMyCharObj>(U'A'));
    window.SetScaleToView(true);

    CNodeList list;
    orvia::ITextWindowSceneRole& role = window;
    role.CollectEmbeddedNodes(1, list);
    ASSERT_NE(a->Node(), nullptr);
    ASSERT_NE(image->Node(), nullptr);
    CNode* blurNode = a->GetBlurElement()->Node();
    ASSERT_NE(blurNode, nullptr);
    EXPECT_EQ(blurNode->GetName(), "A.blur");
    const std::vector<CNode*> collected(list.Nodes().begin(), list.Nodes().end());
    EXPECT_EQ(collected, (std::vector<CNode*>{image->Node(), a->Node(), blurNode}))
        << "the embedded object first, then each character with its blur copy";
    EXPECT_TRUE(role.HasEmbeddedNodes());

    // Collected again, the same nodes come back.
    role.CollectEmbeddedNodes(2, list);
    EXPECT_EQ(std::vector<CNode*>(list.Nodes().begin(), list.Nodes().end()), collected);
}

TEST_F(CharNodes, InsertingATemplateGivesItANodeWithAdvancedEffects)
{
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 4;
    settings.text = QStringLiteral("Name");
    CMyElementObj* plain = window.InsertTemplate(&settings);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Node(), nullptr);

    window.SetAdvancedTextFX(true);
    settings.number = 5;
    CMyElementObj* animated = window.InsertTemplate(&settings);
    ASSERT_NE(animated, nullptr);
    ASSERT_NE(animated->Node(), nullptr);
    EXPECT_EQ(animated->Node()->GetName(), animated->Name());
    EXPECT_EQ(window.InsertTemplate(nullptr), nullptr);
}

// A node made before draws its element again when it is asked for: a
// collection that switched the effects off gave the element back to the
// window, and the element must not stay drawn by both (or by neither).
TEST_F(CharNodes, AskingForAnExistingNodeHandsTheElementToItAgain)
{
    CMyElementObj* a = AddChar(window, U'A');
    CNode* node = window.GetCharNode(a, nullptr, false);
    ASSERT_NE(node, nullptr);
    a->AnimationMode(true);   // as the node's primitive sets it when it begins
    window.SetScaleToView(true);
    CNodeList list;
    orvia::ITextWindowSceneRole& role = window;
    role.CollectEmbeddedNodes(0, list);
    ASSERT_FALSE(a->AnimationMode()) << "effects off: the window draws the element";

    EXPECT_EQ(window.GetCharNode(a, nullptr, false), node);
    EXPECT_TRUE(a->AnimationMode());
    EXPECT_EQ(Recorded(node)->prepared, 1) << "the node is not made or prepared again";

    // The element operation itself: without a node nothing changes.
    CMyCharObj loose(U'B');
    EXPECT_FALSE(loose.RefreshNode(1));
    EXPECT_FALSE(loose.AnimationMode());
    EXPECT_TRUE(a->RefreshNode(0));
    EXPECT_FALSE(a->AnimationMode());
}

// A view that shows the scene of the window; nothing else.
class PlainView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
};

TEST_F(CharNodes, AChangedTemplateBringsItsNewCharacterNodesIntoTheScene)
{
    CSceneGraph scene(false);
    auto* owned = new CWindow2D();
    CNode* windowNode = new CNode(owned, &scene, true);
    windowNode->AddRef();
    ASSERT_GE(scene.AddLink(windowNode, nullptr, -1, true), 0);
    CLegacy2DElement* field = AddTemplate(*owned, QStringLiteral("Hi"));
    CMyElementObj* free = AddChar(*owned, U'Z');
    ASSERT_NE(field, nullptr);
    PlainView view;

    // Without advanced effects nothing is made.
    view.RefreshTextFXNodes(*owned, field->RowBased());
    EXPECT_EQ(free->Node(), nullptr);

    owned->SetAdvancedTextFX(true);
    view.RefreshTextFXNodes(*owned, field->RowBased());
    std::vector<CNode*> fieldNodes;
    for (const auto& row : field->RowBased()->LegacyRowArray()) {
        for (const CLegacyRowEntry& entry : row->Entries()) {
            if (entry.GetCharacter() && !entry.GetCharacter()->IsSpace())
                fieldNodes.push_back(entry.GetCharacter()->Node());
        }
    }
    ASSERT_EQ(fieldNodes.size(), 2u);
    for (CNode* node : fieldNodes) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(scene.ContainsNode(node));
    }
    EXPECT_EQ(free->Node(), nullptr) << "one template: the free text is left alone";

    // A template of another window brings nothing; null brings every element.
    CWindow2D other;
    CLegacy2DElement* foreign = AddTemplate(other, QStringLiteral("No"));
    CNodeList list;
    owned->CollectTextFXNodes(foreign->RowBased(), list);
    EXPECT_TRUE(list.Nodes().empty());
    view.RefreshTextFXNodes(*owned, nullptr);
    ASSERT_NE(free->Node(), nullptr);
    EXPECT_TRUE(scene.ContainsNode(free->Node()));

    owned->CollectTextFXNodes(nullptr, list);
    scene.ApplyNodeList(list, true, false);
    windowNode->Release();
}

// The document saves a range of frames: a character node outside it is left
// out, unless advanced text effects are on; then it is stored as if it
// started with the window's node (and, when it ended before the range, ended
// with it), hidden, while the node in memory keeps its frames and shown state.
TEST_F(CharNodes, ANodeOutsideTheSaveRangeIsStoredMovedInOnlyWithAdvancedEffects)
{
    auto* owned = new CWindow2D();
    CNode* windowNode = new CNode(owned, nullptr, true);
    windowNode->AddRef();
    windowNode->SetStartFrame(10, true);
    CWindow2D::SetCharNodeEnd(*windowNode, 100);
    owned->LegacyWindow().DLObject().AddText("A");
    CMyElementObj* a = List(*owned).At(0);
    CNode* node = owned->GetCharNode(a, nullptr, false);
    ASSERT_NE(node, nullptr);
    node->SetStartFrame(200, true);
    CWindow2D::SetCharNodeEnd(*node, 250);
    host.hasSaveRange = true;

    const struct
    {
        const char* what;
        int32_t first, last;
        bool advanced;
        bool stored;
        int32_t start, end;   // of the stored node
        bool shown;
    } cases[] = {
        {"inside an open range", -1, -1, false, true, 200, 250, true},
        {"after the range, effects off", 0, 150, false, false, 0, 0, false},
        {"after the range, effects on", 0, 150, true, true, 10, 60, false},
        {"ended before the range, effects on", 300, -1, true, true, 10, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.saveFirst = c.first;
        host.saveLast = c.last;
        owned->SetAdvancedTextFX(c.advanced);
        const orvia::test::Bytes bytes = orvia::test::StoreRecord(*owned);
        EXPECT_EQ(node->GetStartFrame(), 200) << "the node in memory keeps its frames";
        EXPECT_EQ(node->GetEndFrame(), 250);
        EXPECT_TRUE(node->GetPrimitive()->IsVisible());

        CWindow2D loaded;
        try {
            orvia::test::LoadRecord(loaded, bytes);
        } catch (const CArchiveException& e) {
            ADD_FAILURE() << "the stored record does not load: " << e.what();
            continue;
        }
        CMyElementObj* element = List(loaded).At(0);
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(element->Node() != nullptr, c.stored);
        if (!c.stored)
            continue;
        EXPECT_EQ(element->Node()->GetStartFrame(), c.start);
        EXPECT_EQ(element->Node()->GetEndFrame(), c.end);
        EXPECT_EQ(element->Node()->GetPrimitive()->IsVisible(), c.shown);
        loaded.ReleaseCharNodes(0);
    }
    host.hasSaveRange = false;
    owned->ReleaseCharNodes(0);
    windowNode->Release();
}

} // namespace

