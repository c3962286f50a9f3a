// Where the colour picker's colour goes: the text style bar's operation for
// each colour target (solid or ramp), the apply to text from the font bar's
// picker, a property page swatch's colour attribute edited on every node of
// the scene as one undo step, and the 3D edge effect's elements announced
// when an edit ends.

#include "ui/colour/ColorPickerTarget.h"

#include "document/TimelineDoc.h"
#include "document/ports/CurrentSurface.h"
#include "document/ports/DocumentView.h"
#include "document/ports/FontTools.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/FontDlgBar.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/SwatchCbox.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerDialogs.h"
#include "ui/controls/FillButton.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"

#include <QAbstractButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using orvia::ui::CColorPickerTarget;
using orvia::ui::CFontDlgBar;
using orvia::ui::TextStyleChoice;
using Via = orvia::ui::TextStyleRoute::Via;

TEST(ColorPickerTextRoute, EachColourTargetTakesItsStyleBarKind)
{
    struct Case
    {
        bool solid;
        int32_t target;
        int32_t page;
        int32_t entry;
        bool option;
        Via via;
        int32_t kind;
    };
    const Case cases[] = {
        // A solid colour with entry 0 (or a direct one) goes as a plain colour.
        {true, 0, 0, 0, false, Via::PlainColour, 1},
        {true, 0, 0, -1, false, Via::PlainColour, 1},
        {true, 0, 0, 3, false, Via::PaletteEntry, 1},
        {true, 1, 1, 2, false, Via::PaletteEntry, 2},
        {true, 2, 0, 0, false, Via::PlainColour, 3},
        {true, 2, 3, 0, true, Via::PlainColour, 2},
        {true, 3, 0, 1, false, Via::TemplateEdge, 3},
        {true, 3, 2, 1, true, Via::PaletteEntry, 2},
        {true, 4, 0, 2, false, Via::Document, 2},
        {true, 4, 1, 2, false, Via::PaletteEntry, 2},
        {true, 4, 0, 0, false, Via::PlainColour, 2},
        {true, -1, 0, 0, false, Via::Nothing, 0},
        // Ramps: targets 0 to 3 take kinds 5, 6, 7 and the template edge's 6.
        {false, 0, 0, 4, false, Via::PaletteEntry, 5},
        {false, 0, 2, 4, false, Via::RampOfKind, 5},
        {false, 1, 1, 16, false, Via::PaletteEntry, 6},
        {false, 1, 0, 16, false, Via::RampOfKind, 6},
        {false, 2, 2, 16, false, Via::RampOfKind, 7},
        {false, 3, 2, 16, false, Via::TemplateEdgeRamp, 6},
        {false, 5, 0, 16, false, Via::Document, 6},
        {false, -2, 0, 16, false, Via::Nothing, 0},
    };
    for (const Case& c : cases) {
        TextStyleChoice choice;
        choice.solid = c.solid;
        choice.colourTarget = c.target;
        choice.page = c.page;
        choice.entry = c.entry;
        choice.pageTargetOption = c.option;
        const orvia::ui::TextStyleRoute route = CColorPickerTarget::RouteToTextStyle(choice);
        EXPECT_EQ(route.via, c.via) << "solid " << c.solid << " target " << c.target << " page " << c.page
                                    << " entry " << c.entry;
        if (c.via != Via::Nothing)
            EXPECT_EQ(route.kind, c.kind) << "solid " << c.solid << " target " << c.target;
    }
}

// The canvas view as the style bar's hints reach it.
class ColourHints : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        hints.push_back({hint, reinterpret_cast<intptr_t>(object)});
    }
    bool IsCanvasView() const override { return true; }
    std::vector<std::pair<uint32_t, intptr_t>> hints;
};

class ApplyToText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        store = std::make_unique<CRegistryStore>(dir.file("settings.reg"));
        frame = std::make_unique<orvia::CMainFrame>(store.get());
        frameService.emplace(frame.get());
        document.AddView(&log);
        pickers = std::make_unique<orvia::ui::CColorPickerDialogs>();
        installed.emplace(pickers.get());
        bar = std::make_unique<CFontDlgBar>(nullptr, frame.get());
        tools.emplace(bar.get());
        bar->RefreshSwatchItem(CFontDlgBar::kFaceComponent, 19, true, false);
        // The face's more-colours item opens the picker in text-style mode.
        Q_EMIT bar->FaceSwatch()->activated(bar->FaceSwatch()->count() - 1);
        picker = pickers->Picker();
    }
    void TearDown() override
    {
        tools.reset();
        bar.reset();
        installed.reset();
        pickers.reset();
        document.RemoveView(&log);
        frameService.reset();
    }
    void SetColour(int red, int green, int blue)
    {
        picker->Edit(CColorDlg::kIdRed)->setValue(red);
        picker->Edit(CColorDlg::kIdGreen)->setValue(green);
        picker->Edit(CColorDlg::kIdBlue)->setValue(blue);
    }
    // The last colour hint's kind (0 none).
    uint32_t LastKind() const
    {
        for (auto it = log.hints.rbegin(); it != log.hints.rend(); ++it) {
            if ((it->first & 0xFFFFu) == CFontDlgBar::kColourCode)
                return it->first >> 16;
        }
        return 0;
    }

    orvia::test::TempDir dir;
    std::unique_ptr<CRegistryStore> store;
    std::unique_ptr<orvia::CMainFrame> frame;
    std::optional<orvia::ScopedService<orvia::CMainFrame>> frameService;
    CTimelineDoc document;
    ColourHints log;
    orvia::ScopedService<CTimelineDoc> current{&document};
    std::unique_ptr<orvia::ui::CColorPickerDialogs> pickers;
    std::optional<orvia::ScopedService<orvia::views::IColorPicker>> installed;
    std::unique_ptr<CFontDlgBar> bar;
    std::optional<orvia::ScopedService<orvia::IFontTools>> tools;
    CColorDlg* picker = nullptr;
};

TEST_F(ApplyToText, ASolidColourWithEntryZeroGoesAsAPlainColourAndAnotherEntryAsItself)
{
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(document.GetColourTarget(), 0);
    picker->Button(CColorDlg::kIdSolid)->click();
    picker->SelectPaletteEntry(0, false);
    SetColour(200, 10, 20);
    log.hints.clear();
    picker->Button(CColorDlg::kIdApply)->click();
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.back().first, 0x1000Cu);
    EXPECT_EQ(log.hints.back().second, 200 | (10 << 8) | (20 << 16)) << "the colour word, not entry 0";

    // Entry 3 selected: the bar takes its palette entry, whose colour it sends.
    frame->GetPalettes().SetPaletteEntryColor(0, 3, 0x123456);
    picker->SelectPaletteEntry(3, false);
    log.hints.clear();
    picker->Button(CColorDlg::kIdApply)->click();
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.back().first, 0x1000Cu);
    EXPECT_EQ(log.hints.back().second, 0x123456);
}

TEST_F(ApplyToText, RampsGoToTheFaceEdgeThirdAndTemplateEdgeKinds)
{
    ASSERT_NE(picker, nullptr);
    picker->Button(CColorDlg::kIdRamp)->click();
    picker->SetPalettePage(2);
    struct Case
    {
        int32_t target;
        uint32_t kind;
    };
    for (const Case& c : {Case{0, 5}, Case{1, 6}, Case{2, 7}, Case{3, 6}}) {
        document.SetColourTarget(c.target);
        log.hints.clear();
        ASSERT_TRUE(frame->GetPalettes().SetCurrentGroup(0));
        picker->Button(CColorDlg::kIdApply)->click();
        EXPECT_EQ(LastKind(), c.kind) << "target " << c.target;
        EXPECT_EQ(frame->GetPalettes().GetCurrentGroup(), 2) << "the canvas reads the entry on the picker's page";
    }
    EXPECT_NE(document.GetCurrentTextEffects().edgeHasRamp[5], 0) << "the 3D template's edge took the ramp";
}

// A primitive that keeps its surface values by (property, surface, channel).
class SurfaceValues : public orvia::test::TestPrimitive
{
public:
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value) override
    {
        const auto found = values.find({property, surface, channel});
        if (found == values.end())
            return false;
        *value = found->second;
        return true;
    }
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        values[{property, surface, channel}] = value;
        return true;
    }
    std::map<std::tuple<int32_t, int32_t, int32_t>, double> values;
};

class NoSurface : public orvia::ICurrentSurface
{
public:
    int32_t GetCurrentSurface() const override { return 0; }
};

class AttributeTarget : public ::testing::Test
{
protected:
    static constexpr int32_t kColour = 10;
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        for (int i = 0; i < 2; ++i) {
            auto* primitive = new SurfaceValues;
            primitive->values[{kColour, 0, 0}] = 100.0 + i;
            auto* node = new CNode(primitive, &scene, true);
            ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
            scene.AddTimelineNode(node);
            primitives.push_back(primitive);
        }
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        button = std::make_unique<CFillButton>();
        button->SetOwnerData(CFillButton::kOwnerSurfaceTexture);
        button->SetColor(0x000000);
        button->SetColourAttributeKind(orvia::ui::ColourAttributeTarget::kSurfaceColour);
    }
    void TearDown() override
    {
        button.reset();
        canvas->GetUndoList().Clear(true);
        current.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    double Value(size_t node) const { return primitives[node]->values.at({kColour, 0, 0}); }

    CSceneGraph scene{false};
    std::vector<SurfaceValues*> primitives;
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    NoSurface surface;
    orvia::ScopedService<orvia::ICurrentSurface> surfaceService{&surface};
    std::unique_ptr<CFillButton> button;
};

TEST_F(AttributeTarget, EditsReachEveryNodeAndOkFilesOneStepWithTheValuesFromBefore)
{
    const int before = canvas->GetUndoList().Count();
    int stepsWhileEditing = -1;
    button->SetPickerRunner([&](QDialog& dialog) {
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        picker.Edit(CColorDlg::kIdRed)->setValue(40);
        EXPECT_DOUBLE_EQ(Value(0), 40.0) << "the first edit reaches the node at once";
        picker.Edit(CColorDlg::kIdGreen)->setValue(2);
        stepsWhileEditing = canvas->GetUndoList().Count();
        picker.Button(CColorDlg::kIdOk)->click();
        return picker.result();
    });
    button->Click();
    const double colour = 40 | (2 << 8);
    EXPECT_EQ(stepsWhileEditing, before) << "nothing is filed before OK";
    EXPECT_DOUBLE_EQ(Value(0), colour);
    EXPECT_DOUBLE_EQ(Value(1), colour);
    EXPECT_EQ(button->Colour(), static_cast<uint32_t>(colour)) << "the swatch shows the colour";
    ASSERT_EQ(canvas->GetUndoList().Count(), before + 1) << "one step for both edits";
    ASSERT_TRUE(canvas->GetUndoList().UndoStep());
    EXPECT_DOUBLE_EQ(Value(0), 100.0) << "the values from before the first edit";
    EXPECT_DOUBLE_EQ(Value(1), 101.0);
}

TEST_F(AttributeTarget, CancelPutsTheColourBackAndFilesNothing)
{
    button->SetColor(0x000005);
    const int before = canvas->GetUndoList().Count();
    button->SetPickerRunner([&](QDialog& dialog) {
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        picker.Edit(CColorDlg::kIdRed)->setValue(77);
        picker.Button(CColorDlg::kIdCancel)->click();
        return picker.result();
    });
    button->Click();
    EXPECT_DOUBLE_EQ(Value(0), 5.0) << "the swatch's colour again";
    EXPECT_EQ(canvas->GetUndoList().Count(), before);
    EXPECT_EQ(button->Colour(), 0x000005u);
}

TEST_F(AttributeTarget, WithoutAScenePickerTargetsAskingForOneSaySo)
{
    CColorPickerTarget target;
    orvia::ui::ColourAttributeTarget attribute;
    attribute.kind = orvia::ui::ColourAttributeTarget::kSurfaceColour;
    CTimelineDoc empty;
    target.SetAttributeTarget(attribute, &empty);
    orvia::ui::PickedColour colour;
    EXPECT_TRUE(target.ApplyToTarget(colour, true, false));
    EXPECT_FALSE(target.ApplyToTarget(colour, false, false));
    // A kind other than 1 or 2 edits nothing.
    attribute.kind = 7;
    target.SetAttributeTarget(attribute, canvas.get());
    colour.bgr = 9;
    target.ApplyToTarget(colour, false, true);
    EXPECT_DOUBLE_EQ(Value(0), 100.0);
}

class TargetElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        auto* templ = new C3DTemplate;
        node = new CNode(templ, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        auto made = std::make_unique<C3DEdgeBorder>(templ);
        edge = made.get();
        templ->InsertObjectEffect(std::move(made), -1);
        document.AddView(&log);
    }
    void TearDown() override
    {
        document.RemoveView(&log);
        scene.Clear(CSceneGraph::kClearAll);
    }
    // The element numbers the views heard of for the node.
    std::vector<int32_t> Heard() const
    {
        std::vector<int32_t> numbers;
        for (const auto& [hint, object] : log.hints) {
            if ((hint & 0xFFFFu) == 11u && object == reinterpret_cast<intptr_t>(node))
                numbers.push_back(static_cast<int32_t>(hint >> 16));
        }
        return numbers;
    }

    CSceneGraph scene{false};
    CNode* node = nullptr;
    C3DEdgeBorder* edge = nullptr;
    CTimelineDoc document;
    ColourHints log;
    orvia::ScopedService<CTimelineDoc> current{&document};
};

TEST_F(TargetElements, TheEdgeEffectsElementsAreAnnouncedBySideAndStep)
{
    CColorPickerTarget target;
    EXPECT_TRUE(target.RefreshTargetElements(-1, -1).empty()) << "no effect";
    target.SetTargetEffect(edge);
    const int32_t first = edge->GetFirstAttribute();
    ASSERT_GE(first, 0);
    const std::vector<int32_t> all = target.RefreshTargetElements(-1, -1);
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all.front(), first);
    EXPECT_EQ(all.back(), first + 15);
    EXPECT_EQ(Heard(), all);
    EXPECT_EQ(target.RefreshTargetElements(-1, 0), (std::vector<int32_t>{first + 3, first + 7, first + 11, first + 15}));
    EXPECT_EQ(target.RefreshTargetElements(1, -1), (std::vector<int32_t>{first + 4, first + 8}));
    EXPECT_EQ(target.RefreshTargetElements(2, 0), (std::vector<int32_t>{first + 11, first + 15}));
}

TEST_F(TargetElements, ATransparencyChangeInThePickerRedrawsTheEffectsElements)
{
    CColorDlg picker(nullptr, 10, 20, 30, 255, 1);
    picker.Target().SetTargetEffect(edge);
    log.hints.clear();
    picker.Edit(CColorDlg::kIdTransEdit)->setValue(30);
    EXPECT_EQ(Heard().size(), 16u);
}

} // namespace
