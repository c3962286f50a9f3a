// Drawing the rows of a template placed in a text window (row scale, hidden
// entries) and the line order of a legacy-font window.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::Only;
using orvia::test::RecordingGL;
using Calls = std::vector<std::string>;

class DrawRowsTest : public orvia::test::RecordingGLWindowTest
{
protected:
    CLegacy2DElement* AddTemplate(const QString& text)
    {
        tagTemplate0 settings;
        settings.placement = {10, 10, 310, 200};
        settings.number = 1;
        settings.name = QStringLiteral("Name");
        settings.text = text;
        CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
        window.LegacyWindow().DisplayData().Layout();
        CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
        for (int32_t i = 0; rb && i < rb->RowCount(); ++i) {
            for (const CLegacyRowEntry& entry : rb->GetRow(i)->Entries())
                window.CacheChar(entry.GetCharacter());
        }
        return element;
    }

    CWindow2D window;
};

TEST_F(DrawRowsTest, ARowScaledBelowOneIsDrawnInsideOnePushedMatrix)
{
    CLegacy2DElement* element = AddTemplate(QStringLiteral("AB\rCD"));
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* rb = element->RowBased();
    ASSERT_EQ(rb->RowCount(), 2);
    rb->GetRow(1)->SetScalingValue(0.8);

    gl.ClearCalls();
    ASSERT_TRUE(window.DrawRows(element, nullptr, &gl));
    window.EndGlyphBatch(&gl);
    const Calls calls = gl.Calls();
    EXPECT_EQ(Only(calls, "PushMatrix("), Calls{"PushMatrix()"});
    EXPECT_EQ(Only(calls, "Scalef("), Calls{"Scalef(0.8, 1, 1)"});
    EXPECT_EQ(Only(calls, "PopMatrix("), Calls{"PopMatrix()"});
    EXPECT_EQ(Only(calls, "Vertex2f(").size(), 16u);
    // The first row's glyphs come before the push.
    const auto push = std::find(calls.begin(), calls.end(), "PushMatrix()");
    EXPECT_EQ(std::count_if(calls.begin(), push, [](const std::string& c) { return c.rfind("Vertex2f(", 0) == 0; }), 8);

    EXPECT_FALSE(window.DrawRows(nullptr, nullptr, &gl));
}

TEST_F(DrawRowsTest, HiddenEntriesAndSpacesAreNotDrawn)
{
    CLegacy2DElement* element = AddTemplate(QStringLiteral("A B"));
    ASSERT_NE(element, nullptr);
    CLegacyRow* row = element->RowBased()->GetRow(0);
    ASSERT_EQ(row->Entries().size(), 3u);
    row->Entries()[2].SetFlags(1);   // hidden
    gl.ClearCalls();
    window.DrawRows(element, nullptr, &gl);
    EXPECT_EQ(Only(gl.Calls(), "Vertex2f(").size(), 4u);
    EXPECT_TRUE(Only(gl.Calls(), "PushMatrix(").empty());
}

TEST_F(DrawRowsTest, LegacyLinesAreDrawnLastLineFirstWhenFrontFirst)
{
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("a\rb\rc"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    std::vector<int32_t> tops;
    for (const auto& e : data.ElementList().Elements()) {
        if (e->Kind() == 0 && !static_cast<CMyCharObj*>(e.get())->IsSpace()) {
            window.CacheChar(static_cast<CMyCharObj*>(e.get()));
            tops.push_back(e->GetY());
        }
    }
    ASSERT_EQ(tops.size(), 3u);
    ASSERT_LT(tops[0], tops[2]);
    gl.ClearCalls();
    window.DrawLegacyElements(nullptr, nullptr, &gl);   // no output: the scene render flag is set
    const Calls vertices = Only(gl.Calls(), "Vertex2f(");
    ASSERT_EQ(vertices.size(), 12u);
    std::vector<float> ys;
    for (size_t q = 0; q < 3; ++q) {
        const std::string& v = vertices[q * 4];
        ys.push_back(std::stof(v.substr(v.find(',') + 1)));
    }
    EXPECT_GT(ys[0], ys[1]);
    EXPECT_GT(ys[1], ys[2]);
    EXPECT_EQ(Only(gl.Calls(), "End(").size(), 1u);
}

// A window of kind 0 on a node of a scene that shows through a still output
// drawing the rows in the order of its render flag (unset at first). The
// scene goes before the GL is released.
class DrawOrder : public orvia::test::RecordingGLWindowTest
{
protected:
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        output.animating = false;
        output.sceneRenderFlag = false;
        scene = std::make_unique<CSceneGraph>(false);
        scene->SetDefaultFrameBuffer(&output);
        window = new CWindow2D();
        auto* node = new CNode(window, scene.get(), true);
        ASSERT_EQ(scene->AddLink(node, nullptr, 1, true), 1);
    }
    void TearDown() override
    {
        scene->SetDefaultFrameBuffer(nullptr);
        scene.reset();
        RecordingGLWindowTest::TearDown();
    }

    orvia::test::FakeSceneOutput output;
    std::unique_ptr<CSceneGraph> scene;
    CWindow2D* window = nullptr;
};

TEST_F(DrawOrder, LegacyLinesFollowTheSceneRenderFlag)
{
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("a\rb\rcd"));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& e : data.ElementList().Elements()) {
        if (e->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(e.get()));
    }
    // The first corner of each quad drawn, in order.
    auto corners = [&]() {
        const Calls vertices = Only(gl.Calls(), "Vertex2f(");
        std::vector<std::pair<float, float>> out;
        for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
            const std::string& v = vertices[q];
            out.emplace_back(std::stof(v.substr(9)), std::stof(v.substr(v.find(',') + 1)));
        }
        return out;
    };
    output.sceneRenderFlag = false;   // lines 1, 2, 3
    EXPECT_FALSE(window->IsFrontFirst());
    gl.ClearCalls();
    window->DrawLegacyElements(nullptr, nullptr, &gl);
    auto quads = corners();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_LT(quads[0].second, quads[1].second);
    EXPECT_LT(quads[1].second, quads[2].second);
    output.sceneRenderFlag = true;    // lines 3, 2, 1
    gl.ClearCalls();
    window->DrawLegacyElements(nullptr, nullptr, &gl);
    quads = corners();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_GT(quads[1].second, quads[2].second);
    EXPECT_GT(quads[2].second, quads[3].second);

    // Element list without front first (walked from the tail): an upright
    // character with a rotation record goes to the end of its row.
    auto upright = std::make_unique<CMyRotationRecord>();
    upright->m_entries.push_back({0, 0});
    const uint16_t key = data.RotationMap().Add(std::move(upright));
    output.sceneRenderFlag = false;
    gl.ClearCalls();
    window->DrawElementList(nullptr, nullptr, &gl);
    quads = corners();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_GT(quads[0].first, quads[1].first);   // d, then c
    CMyElementObj* d = data.ElementList().At(data.ElementList().GetCount() - 1);
    ASSERT_EQ(static_cast<CMyCharObj*>(d)->Code(), U'd');
    d->SetKey(key);
    gl.ClearCalls();
    window->DrawElementList(nullptr, nullptr, &gl);
    quads = corners();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_LT(quads[0].first, quads[1].first);   // c, then the deferred d
}

TEST_F(DrawOrder, TheReplayPassDrawsTheRowsOfTheRecordPass)
{
    tagTemplate0 first;
    first.placement = {10, 10, 310, 100};
    first.number = 1;
    first.name = QStringLiteral("First");
    first.text = QStringLiteral("AB");
    tagTemplate0 second = first;
    second.placement = {10, 110, 310, 200};
    second.number = 2;
    second.name = QStringLiteral("Second");
    second.text = QStringLiteral("CDE");
    CLegacy2DElement* a = window->LegacyWindow().DLObject().AddLegacy2D(&first);
    CLegacy2DElement* b = window->LegacyWindow().DLObject().AddLegacy2D(&second);
    ASSERT_TRUE(a && b);
    window->LegacyWindow().DisplayData().Layout();
    for (CLegacy2DElement* e : {a, b}) {
        for (const CLegacyRowEntry& entry : e->RowBased()->GetRow(0)->Entries())
            window->CacheChar(entry.GetCharacter());
    }
    auto vertices = [&](CLegacy2DElement* e) {
        gl.ClearCalls();
        window->DrawRows(e, nullptr, &gl);
        window->EndGlyphBatch(&gl);
        return Only(gl.Calls(), "Vertex2f(").size();
    };
    output.inPlayRun = true;
    output.framePass = 1;   // record pass
    EXPECT_EQ(vertices(a), 8u);
    output.framePass = 2;   // replay pass: the recorded row, whatever the library holds now
    EXPECT_EQ(vertices(b), 8u);
    output.inPlayRun = false;   // not replaying: the element's own rows
    EXPECT_EQ(vertices(b), 12u);

    // Frame after frame the enable of the record pass starts the list
    // anew: each replay draws the rows its own frame recorded.
    output.inPlayRun = true;
    const struct
    {
        CLegacy2DElement* recorded;
        CLegacy2DElement* replayed;
        size_t vertices;
    } frames[] = {{b, a, 12u}, {a, b, 8u}, {b, a, 12u}};
    for (const auto& frame : frames) {
        output.framePass = 1;
        window->Enable(0);
        vertices(frame.recorded);
        output.framePass = 2;
        window->Enable(0);
        EXPECT_EQ(vertices(frame.replayed), frame.vertices);
    }
}

} // namespace
