// The spline window (type 22): made by the primitive factory, drawn through
// the text window's render, stored in and read from its record, and edited
// through the spline editor service.

#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/MotionPath.h"
#include "effects/paths/SplineWindow.h"
#include "effects/ports/SplinePathEditor.h"
#include "gl/GLSelect.h"
#include "output/ports/AutomationRunMode.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/ports/TextWindowView.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using orvia::test::RecordingGL;
using Bytes = std::vector<uint8_t>;

std::unique_ptr<CSplineWindow> MakeWindow()
{
    CSplineWindow::RegisterType();
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::SplineWindow);
    auto* window = dynamic_cast<CSplineWindow*>(made.get());
    if (!window) {
        ADD_FAILURE() << "the factory makes no spline window";
        return nullptr;
    }
    made.release();
    return std::unique_ptr<CSplineWindow>(window);
}

Bytes StoredWindow(CPrimitive& window)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

// The archive exception's cause, or -1 when the bytes load.
int LoadWindow(CPrimitive& window, const Bytes& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        window.Serialize(ar);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

class Le
{
public:
    Le& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Le& F32(float f)
    {
        uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes bytes;
};

class SplineWindowGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    static void Fill(CSplineWindow& window, const QString& text)
    {
        window.LegacyWindow().DLObject().AddWideText(text);
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        data.Layout();
        window.SetWindowRect({0, 0, 400, 200});
        window.SetScissor({0, 0, 400, 200});
        window.SetViewport({0, 0, 720, 576});
        window.SetProjectionRect({0.0f, 0.0f, 400.0f, 200.0f});
    }

    std::vector<std::string> Draw(CSplineWindow& window, int32_t frame, int32_t field = 0)
    {
        gl.ClearCalls();
        window.Render(nullptr, &frame, field);
        return gl.Calls();
    }

    static int Count(const std::vector<std::string>& calls, const std::string& prefix)
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    static std::vector<std::string> Placements(const std::vector<std::string>& calls)
    {
        std::vector<std::string> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const std::string& c) {
            return c.rfind("Translatef", 0) == 0 || c.rfind("Rotatef", 0) == 0 || c.rfind("Color4f", 0) == 0;
        });
        return out;
    }

    static std::unique_ptr<CFxData> Circle()
    {
        auto data = std::make_unique<CFxData>();
        data->AddArc(200, 100, 80, 1, 0, 0, 360);
        return data;
    }

    RecordingGL gl;
    RecordingGL pbuffer;
};

TEST_F(SplineWindowGL, IsMadeByTypeAndNoLongerPending)
{
    auto window = MakeWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetTypeId(), orvia::ptype::SplineWindow);
    EXPECT_EQ(window->GetKind(), CWindow2D::kSpline);
    EXPECT_EQ(window->LegacyWindow().Kind(), CWindow2D::kCrawl);
    EXPECT_EQ(orvia::PrimitiveFactory::FindPending(orvia::ptype::SplineWindow), nullptr);
    EXPECT_EQ(window->GetTextPath(), nullptr);
}

TEST_F(SplineWindowGL, WithoutPathDrawsNoTextAndNoLine)
{
    auto window = MakeWindow();
    Fill(*window, QStringLiteral("Curve"));
    const auto calls = Draw(*window, 10);
    EXPECT_EQ(Count(calls, "LineWidth"), 0);
    EXPECT_EQ(Count(calls, "Rotatef"), 0);
    EXPECT_EQ(Count(calls, "TexCoord2f"), 0);
}

TEST_F(SplineWindowGL, CharactersTravelAlongThePath)
{
    auto window = MakeWindow();
    Fill(*window, QStringLiteral("Round"));
    window->SetPathData(Circle());
    window->Enable(0);
    CMotionPath* path = window->GetTextPath();
    ASSERT_NE(path, nullptr);
    EXPECT_GT(path->GetSampleCount(), 4000);
    // At frame 0 no character has reached the path; later all five are on it.
    EXPECT_EQ(Count(Draw(*window, 0), "Rotatef"), 0);
    const auto calls = Draw(*window, 60);
    EXPECT_EQ(Count(calls, "LineWidth(1.8)"), 1);   // the path line, for editing
    const int placed = Count(calls, "Rotatef");
    EXPECT_GE(placed, 1);
    EXPECT_EQ(Count(calls, "PushMatrix"), Count(calls, "PopMatrix"));
    // Under an automation client the line shows only with its second flag.
    struct RunMode : orvia::IAutomationRunMode
    {
        bool IsUnderAutomationClient() const override { return true; }
        bool IsSecondAutomationFlagSet() const override { return second; }
        bool second = false;
    } mode;
    orvia::IAutomationRunMode* previous = orvia::InstallService<orvia::IAutomationRunMode>(&mode);
    EXPECT_EQ(Count(Draw(*window, 60), "LineWidth(1.8)"), 0);
    mode.second = true;
    EXPECT_EQ(Count(Draw(*window, 60), "LineWidth(1.8)"), 1);
    orvia::InstallService<orvia::IAutomationRunMode>(previous);
    // As an object texture it draws no line either.
    window->SetObjectTexture(true);
    EXPECT_EQ(Count(Draw(*window, 60), "LineWidth(1.8)"), 0);
}

TEST_F(SplineWindowGL, FrozenTextShowsTheShowAtFrame)
{
    auto window = MakeWindow();
    Fill(*window, QStringLiteral("AB"));
    window->SetPathData(Circle());
    window->SetAnimate(false);
    window->SetShowAtFrame(40);
    window->Enable(0);
    CMotionPath* path = window->GetTextPath();
    ASSERT_NE(path, nullptr);
    // Progressive output: the frame itself is the index.
    EXPECT_EQ(window->TimeIndexFor(3, 0), 40);
    EXPECT_EQ(window->TimeIndexFor(90, 1), 40);
    // Field mode: half-frames, frozen at 2 x 40 in either field.
    path->Setup(30.0f, true, {0, 0, 40, 20});
    EXPECT_EQ(window->TimeIndexFor(3, 1), 80);
    EXPECT_EQ(window->TimeIndexFor(3, 2), 80);
    // Every frame places the characters the same.
    const auto first = Placements(Draw(*window, 0));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Placements(Draw(*window, 99)), first);
    window->SetAnimate(true);
    EXPECT_EQ(window->TimeIndexFor(3, 2), 7);
}

TEST_F(SplineWindowGL, RecordStoresThePathByteForByte)
{
    auto window = MakeWindow();
    auto data = std::make_unique<CFxData>();
    data->SetAxis(1);
    data->SetJoin(5);
    data->AddArc(1, 2, 3, 4, 5, 6, 7);
    data->SetAxis(0);
    data->SetJoin(6);
    data->AddPoint(10, 20, 5, 6, 45);
    window->SetPathData(std::move(data));
    window->SetBaseline(12.5f);
    window->SetAnimate(false);
    window->SetShowAtFrame(40);
    window->SetFades(300, 400);
    const Bytes bytes = StoredWindow(*window);
    const Bytes tail = Le()
                           .U32(1)
                           .U32(2)
                           .U32(4).F32(6).F32(7).U32(1).U32(5).F32(1).F32(2).F32(3).F32(4).F32(5)
                           .U32(5).F32(10).F32(10).U32(0).U32(6).F32(20).F32(45).F32(5).F32(6).F32(0)
                           .F32(12.5f).U32(0).U32(40).U32(300).U32(400)
                           .bytes;
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size())));

    auto loaded = MakeWindow();
    ASSERT_EQ(LoadWindow(*loaded, bytes), -1);
    EXPECT_TRUE(loaded->IsLoaded());
    ASSERT_NE(loaded->GetPathData(), nullptr);
    ASSERT_EQ(loaded->GetPathData()->GetOpCount(), 2u);
    const auto* arc = dynamic_cast<const CFxOp*>(loaded->GetPathData()->GetOp(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->Axis(), 1u);
    EXPECT_EQ(arc->Join(), 5u);
    EXPECT_FALSE(loaded->IsAnimated());
    EXPECT_EQ(loaded->GetShowAtFrame(), 40);
    ASSERT_NE(loaded->GetTextPath(), nullptr);
    EXPECT_EQ(loaded->GetTextPath()->GetFadeIn(), 400);
    // The loaded window stores its path as it read it (the text window's own
    // part settles from the second store on).
    const Bytes again = StoredWindow(*loaded);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), again.end() - static_cast<long>(tail.size())));
    auto reloaded = MakeWindow();
    ASSERT_EQ(LoadWindow(*reloaded, again), -1);
    EXPECT_EQ(StoredWindow(*reloaded), again);
}

TEST_F(SplineWindowGL, RecordEdges)
{
    auto source = MakeWindow();
    const Bytes base = StoredWindow(*source);
    // The path record is the last 4 + 4 + 4 + 4 + 4 + 4 bytes of a window without a path.
    const Bytes head(base.begin(), base.end() - 24);
    struct Case
    {
        const char* what;
        Bytes tail;
        int cause;
        size_t segments;
        bool hasPath;
        int32_t showAt;
    };
    const std::vector<Case> cases = {
        {"no segments keeps the fades", Le().U32(1).U32(0).F32(25).U32(1).U32(7).U32(9).bytes, -1, 0, false, -1},
        {"kind -1 reads nothing more",
         Le().U32(1).U32(2).U32(0xFFFFFFFFu).U32(5).F32(3).F32(3).U32(0).U32(6).F32(1).F32(0).F32(0).F32(0).F32(0)
             .F32(25).U32(1).U32(7).U32(9).bytes,
         -1, 1, true, -1},
        {"kind 9 is read and dropped",
         Le().U32(1).U32(1).U32(9).F32(0).F32(0).U32(0).U32(6).F32(0).F32(0).F32(0).F32(0).F32(0)
             .F32(25).U32(1).U32(7).U32(9).bytes,
         -1, 0, true, -1},
        {"negative show-at reads as 0", Le().U32(1).U32(0).F32(25).U32(0).U32(0xFFFFFFF0u).U32(7).U32(9).bytes, -1, 0,
         false, 0},
        {"version 2", Le().U32(2).U32(0).F32(25).U32(1).U32(7).U32(9).bytes, CArchiveException::badSchema, 0, false,
         -1},
        {"cut short", Le().U32(1).U32(3).U32(4).bytes, CArchiveException::endOfFile, 0, false, -1},
    };
    for (const Case& c : cases) {
        Bytes bytes = head;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        auto window = MakeWindow();
        EXPECT_EQ(LoadWindow(*window, bytes), c.cause) << c.what;
        if (c.cause != -1) {
            continue;
        }
        EXPECT_EQ(window->GetPathData() != nullptr, c.hasPath) << c.what;
        if (window->GetPathData()) {
            EXPECT_EQ(window->GetPathData()->GetOpCount(), c.segments) << c.what;
        }
        EXPECT_EQ(window->GetFadeOut(), 7) << c.what;
        EXPECT_EQ(window->GetFadeIn(), 9) << c.what;
        EXPECT_EQ(window->GetShowAtFrame(), c.showAt) << c.what;
    }
}

class EditingView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
};

// An editor that draws a fixed path and answers as told.
class FakeEditor : public orvia::ISplineEditor
{
public:
    bool Edit(CFxData& path, orvia::SplineEditSettings& settings) override
    {
        ++calls;
        seenText = settings.text;
        seenSegments = path.GetOpCount();
        if (!accept) {
            path.AddArc(0, 0, 1, 1, 0, 0, 1); // a Cancel leaves this copy behind
            return false;
        }
        path.AddArc(0, 0, 50, 1, 0, 0, 180);
        settings.text = QStringLiteral("Edited");
        settings.mode = orvia::SplineEditSettings::kShowTextAt;
        settings.showAt = 12;
        settings.fadeIn = 100;
        settings.baseline = 3.0f;
        return true;
    }

    bool accept = true;
    int calls = 0;
    QString seenText;
    size_t seenSegments = 0;
};

class ScopedEditor
{
public:
    explicit ScopedEditor(orvia::ISplineEditor* editor) : m_previous(orvia::InstallService(editor)) {}
    ~ScopedEditor() { orvia::InstallService(m_previous); }

private:
    orvia::ISplineEditor* m_previous;
};

TEST_F(SplineWindowGL, NewWindowOpensTheEditorWhenCreated)
{
    FakeEditor editor;
    ScopedEditor installed(&editor);
    EditingView view;
    auto window = MakeWindow();
    Fill(*window, QStringLiteral("Typed"));
    const CWindow2D::Point32 size{300, 100};
    ASSERT_TRUE(window->CreateLegacyWindow(&view, &size, 0));
    EXPECT_EQ(editor.calls, 1);
    EXPECT_EQ(editor.seenText, QStringLiteral("Typed"));
    EXPECT_EQ(editor.seenSegments, 0u);
    ASSERT_NE(window->GetPathData(), nullptr);
    EXPECT_EQ(window->GetPathData()->GetOpCount(), 1u);
    ASSERT_NE(window->GetTextPath(), nullptr);
    EXPECT_FALSE(window->IsAnimated());
    EXPECT_EQ(window->GetShowAtFrame(), 12);
    EXPECT_EQ(window->GetTextPath()->GetFadeIn(), 100);
    EXPECT_FLOAT_EQ(window->GetTextPath()->GetBaseline(), 3.0f);
    EXPECT_EQ(window->GatherText(), QStringLiteral("Edited"));

    // Cancel keeps the path the window had.
    editor.accept = false;
    EXPECT_FALSE(window->EditSpline());
    EXPECT_EQ(editor.seenSegments, 1u);
    EXPECT_EQ(window->GetPathData()->GetOpCount(), 1u);

    // A window read from a message does not open the editor.
    auto loaded = MakeWindow();
    ASSERT_EQ(LoadWindow(*loaded, StoredWindow(*window)), -1);
    const int before = editor.calls;
    ASSERT_TRUE(loaded->CreateLegacyWindow(&view, &size, 0));
    EXPECT_EQ(editor.calls, before);
}

TEST_F(SplineWindowGL, WithoutAnEditorNothingOpens)
{
    auto window = MakeWindow();
    EXPECT_FALSE(window->EditSpline());
    EXPECT_EQ(window->GetPathData(), nullptr);
}

} // namespace
