#include "automation/elements/Template3DProxy.h"

#include "automation/AutomationMember.h"
#include "automation/elements/BackgroundProxy.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementContents.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/KeyboardLayoutChoice.h"
#include "automation/elements/NextTemplate.h"
#include "automation/elements/Template3DProxyReach.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/KeyboardLayouts.h"
#include "automation/textproxies/Template3DTextProxy.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/rtf/RtfText.h"

#include <array>
#include <cmath>

namespace orvia::automation {

namespace {

// A script's code and the template's, one row of a code table.
struct CodePair
{
    int32_t proxy;
    int32_t stored;
};

constexpr std::array<CodePair, 3> kHorizontalCodes{{{1, justify::kCentre}, {2, justify::kLeft}, {4, justify::kRight}}};
constexpr std::array<CodePair, 4> kVerticalCodes{
    {{1, justify::kTop}, {2, justify::kMiddle}, {3, justify::kBottom}, {4, justify::kFirstLine}}};
// The template keeps the digit-substitution kinds 0 by context, 1 none, 2 national.
constexpr std::array<CodePair, 3> kDigitCodes{{{0, 1}, {1, 0}, {2, 2}}};
// Supersampling codes: 0 off, 1 four samples, anything else eight.
constexpr int32_t kSupersampleOff = 0;
constexpr int32_t kSupersampleFour = 1;

template <std::size_t N>
bool ToStored(const std::array<CodePair, N>& table, int32_t proxy, int32_t* stored)
{
    for (const CodePair& pair : table) {
        if (pair.proxy == proxy) {
            *stored = pair.stored;
            return true;
        }
    }
    return false;
}

template <std::size_t N>
int32_t ToProxy(const std::array<CodePair, N>& table, int32_t stored)
{
    for (const CodePair& pair : table) {
        if (pair.stored == stored)
            return pair.proxy;
    }
    return 0;
}

// One boolean setting: its log names and the redraw after a change (0: none).
struct SwitchRow
{
    C3DTemplateProxy::Switch which;
    const char* getLog;
    const char* setLog;
    uint32_t redraw;
    // Redraws even without a template.
    bool redrawAlways;
};

constexpr uint32_t kNoRedraw = 0;
using Sw = C3DTemplateProxy::Switch;

constexpr std::array<SwitchRow, 14> kSwitches{{
    {Sw::kSizeToFitWidth, "C3DTemplateProxy::GetSizeToFitWidth", "C3DTemplateProxy::SetSizeToFitWidth",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kSizeToFitHeight, "C3DTemplateProxy::GetSizeToFitHeight", "C3DTemplateProxy::SetSizeToFitHeight",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kAutoErase, "C3DTemplateProxy::GetAutoErase", "C3DTemplateProxy::SetAutoErase",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kWordWrap, "C3DTemplateProxy::GetWordWrap", "C3DTemplateProxy::SetWordWrap", C3DTemplateProxy::kRedrawRefresh,
     false},
    {Sw::kNumeric, "C3DTemplateProxy::GetNumeric", "C3DTemplateProxy::SetNumeric", C3DTemplateProxy::kRedrawRefresh,
     false},
    {Sw::kAllCaps, "C3DTemplateProxy::GetAllCaps", "C3DTemplateProxy::SetAllCaps", C3DTemplateProxy::kRedrawRefresh,
     false},
    {Sw::kRTLMode, "C3DTemplateProxy::GetRTLMode", "C3DTemplateProxy::SetRTLMode", C3DTemplateProxy::kRedrawInvalidate,
     true},
    {Sw::kAnimateElements, "C3DTemplateProxy::GetAnimateElements", "C3DTemplateProxy::SetAnimateElements", kNoRedraw,
     false},
    {Sw::kHorizontalTyping, "C3DTemplateProxy::GetHorizontalTyping", "C3DTemplateProxy::SetHorizontalTyping",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kJustifyClipBounds, "C3DTemplateProxy::GetJustifyClip", "C3DTemplateProxy::SetJustifyClip",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kHomogenous, "C3DTemplateProxy::GetHomogneous", "C3DTemplateProxy::SetHomogenous",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kCorrectForOverlap, "C3DTemplateProxy::GetCorrectForOverlap", "C3DTemplateProxy::SetCorrectForOverlap",
     C3DTemplateProxy::kRedrawRefresh, false},
    {Sw::kUseTemplateRect, "C3DTemplateProxy::GetUseTemplateRect", "C3DTemplateProxy::SetUseTemplateRect", kNoRedraw,
     false},
    {Sw::kUseOutlineAA, "C3DTemplateProxy::GetUseOutlineAA", "C3DTemplateProxy::SetUseOutlineAA",
     C3DTemplateProxy::kRedrawRefresh, false},
}};

const SwitchRow& RowOf(Sw which)
{
    return kSwitches[static_cast<std::size_t>(which)];
}

bool ReadSwitch(const C3DTemplate& t, Sw which)
{
    switch (which) {
    case Sw::kSizeToFitWidth: return t.GetSizeToFitWidth();
    case Sw::kSizeToFitHeight: return t.GetSizeToFitHeight();
    case Sw::kAutoErase: return t.TestFlag(C3DTemplate::kAutoErase);
    case Sw::kWordWrap: return t.GetWordWrap();
    case Sw::kNumeric: return t.TestFlag(C3DTemplate::kNumeric);
    case Sw::kAllCaps: return t.TestFlag(C3DTemplate::kAllCaps);
    case Sw::kRTLMode: return t.GetRTLMode();
    case Sw::kAnimateElements: return t.IsAnimateElements();
    case Sw::kHorizontalTyping: return !t.IsVerticalTyping();
    case Sw::kJustifyClipBounds: return t.GetJustifyClip();
    case Sw::kHomogenous: return t.IsHomogeneous();
    case Sw::kCorrectForOverlap: return t.GetCorrectForOverlap();
    case Sw::kUseTemplateRect: return t.GetUseTemplateRect();
    case Sw::kUseOutlineAA: return t.TestFlag(C3DTemplate::kOutlineAntialias);
    }
    return false;
}

void WriteSwitch(C3DTemplate& t, Sw which, bool on)
{
    switch (which) {
    case Sw::kSizeToFitWidth:
        t.SetSizeToFitWidth(on);
        t.UpdateLayout();
        return;
    case Sw::kSizeToFitHeight:
        t.SetSizeToFitHeight(on);
        t.UpdateLayout();
        return;
    case Sw::kAutoErase: t.SetAutoErase(on); return;
    case Sw::kWordWrap: t.SetWordWrap(on); return;
    case Sw::kNumeric: t.SetNumeric(on); return;
    case Sw::kAllCaps: t.SetAllCaps(on); return;
    case Sw::kRTLMode: t.SetRTLMode(on); return;
    case Sw::kAnimateElements:
        // The glyphs cannot animate on their own while they share one
        // buffer or draw supersampled.
        if (!on || (!t.IsHomogeneous() && !t.IsQualityMode()))
            t.SetAnimateElements(on);
        return;
    case Sw::kHorizontalTyping: t.SetVerticalTyping(!on); return;
    case Sw::kJustifyClipBounds: t.SetJustifyClip(on); return;
    case Sw::kHomogenous: t.SetHomogenous(on); return;
    case Sw::kCorrectForOverlap: t.SetCorrectForOverlap(on); return;
    case Sw::kUseTemplateRect: t.SetUseTemplateRect(on); return;
    case Sw::kUseOutlineAA: t.SetFlag(C3DTemplate::kOutlineAntialias, on); return;
    }
}

} // namespace

#define ORVIA_3DT_MEMBER(name) "C3DTemplateProxy::" name, EntryLine("C3DTemplateProxy::" name, this)
#define ORVIA_3DT_SET(name, format, value)                                                                        \
    "C3DTemplateProxy::" name, EntryLine("C3DTemplateProxy::" name, this, QString::asprintf(format, value))
// Members that log as the element's.
#define ORVIA_3DT_AS_ELEMENT(name) "CElementProxy::" name, EntryLine("CElementProxy::" name, this)

C3DTemplateProxy::C3DTemplateProxy(C3DTemplate* textTemplate, CNode* node) : CElementProxy(textTemplate, node)
{
    m_kind = elementkind::kTemplate3D;
}

void C3DTemplateProxy::Redraw(uint32_t flags)
{
    CPrimitive* primitive = nullptr;
    WithPrimitive([&](CPrimitive& p) { primitive = &p; });
    RedrawCanvasView(primitive, flags);
}

bool C3DTemplateProxy::TemplateText(QString* text) const
{
    bool found = false;
    Target().Reach([&] {
        if (auto* t = dynamic_cast<C3DTemplate*>(Target().Primitive())) {
            *text = t->GetText();
            found = true;
        }
    });
    return found;
}

// ---- members of its own ---------------------------------------------------------

CDispatchObject* C3DTemplateProxy::Background()
{
    return RunMember(this, ORVIA_3DT_MEMBER("Background"),
                     [this]() -> CDispatchObject* { return new CBackgroundProxy(this); });
}

CDispatchObject* C3DTemplateProxy::DBLink()
{
    return RunMember(this, ORVIA_3DT_MEMBER("DBLink"), [this]() -> CDispatchObject* {
        return WithTemplate<CDispatchObject*>(nullptr, [](C3DTemplate& t) { return new CDBLinkProxy(&t, 0); });
    });
}

int32_t C3DTemplateProxy::BoxSize(bool height)
{
    return WithTemplate(0, [&](C3DTemplate& t) {
        double w = 0.0, h = 0.0;
        t.GetBoxSize(&w, &h);
        return static_cast<int32_t>(std::lround(height ? h : w));
    });
}

void C3DTemplateProxy::SetBoxSize(int32_t width, int32_t height)
{
    ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
        t.SetBoxSize(width, height);
        // Wrapped again whatever the size did.
        t.Rewrap(false);
        t.RefreshGlyphBuffers();
    });
}

int32_t C3DTemplateProxy::GetWidth()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetWidth"), [this] { return BoxSize(false); });
}

void C3DTemplateProxy::SetWidth(int32_t width)
{
    RunMember(this, ORVIA_3DT_SET("SetWidth", ",lWidth=%d", width), [&] { SetBoxSize(width, -1); });
}

int32_t C3DTemplateProxy::GetHeight()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetHeight"), [this] { return BoxSize(true); });
}

void C3DTemplateProxy::SetHeight(int32_t height)
{
    RunMember(this, ORVIA_3DT_SET("SetHeight", ",lHeight=%d", height), [&] { SetBoxSize(-1, height); });
}

void C3DTemplateProxy::SetActive()
{
    RunMember(this, ORVIA_3DT_MEMBER("SetActive"), [this] {
        IElementCanvas* canvas = Canvas();
        if (!canvas || !canvas->HasActiveView())
            return;
        ReachElement([&](CPrimitive*, CNode* node) {
            if (node && canvas->SelectNode(*node))
                RefreshElementViews(node, 1, 2);
        });
    });
}

CDispatchObject* C3DTemplateProxy::NextTemplate()
{
    return RunMember(this, ORVIA_3DT_MEMBER("NextTemplate"), [this]() -> CDispatchObject* {
        IElementCanvas* canvas = Canvas();
        if (!canvas || !canvas->HasActiveView())
            return nullptr;
        SetActive();
        CDispatchObject* next = nullptr;
        ReachElement([&](CPrimitive* primitive, CNode* node) {
            CSceneGraph* scene = node ? node->GetScene() : nullptr;
            if (primitive && scene)
                next = NextTemplateProxy(*scene, primitive, 0);
        });
        return next;
    });
}

bool C3DTemplateProxy::GetSwitch(Switch which)
{
    const SwitchRow& row = RowOf(which);
    return RunMember(this, row.getLog, EntryLine(row.getLog, this), [&] {
        return WithTemplate(false, [&](C3DTemplate& t) { return ReadSwitch(t, which); });
    });
}

void C3DTemplateProxy::SetSwitch(Switch which, bool on)
{
    const SwitchRow& row = RowOf(which);
    RunMember(this, row.setLog, EntryLine(row.setLog, this, QString::asprintf(",value=%u", on ? 1u : 0u)), [&] {
        bool changed = false;
        WithTemplate([&](C3DTemplate& t) {
            WriteSwitch(t, which, on);
            changed = true;
        });
        if (row.redraw != kNoRedraw && (changed || row.redrawAlways))
            Redraw(row.redraw);
    });
}

int32_t C3DTemplateProxy::GetTemplateID()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetTemplateID"),
                     [this] { return WithTemplate(-1, [](C3DTemplate& t) { return t.GetTemplateId(); }); });
}

void C3DTemplateProxy::SetTemplateID(int32_t id)
{
    RunMember(this, ORVIA_3DT_SET("SetTemplateID", ",iTemplateID=%d", id), [&] {
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            t.SetTemplateId(id);
        });
    });
}

int32_t C3DTemplateProxy::GetJustificationX()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetJustificationX"), [this] {
        return WithTemplate(0, [](C3DTemplate& t) {
            return ToProxy(kHorizontalCodes, justify::Horizontal(t.GetJustification()));
        });
    });
}

void C3DTemplateProxy::SetJustificationX(int32_t code)
{
    RunMember(this, ORVIA_3DT_SET("SetJustificationX", ",justification=%d", code), [&] {
        int32_t stored = 0;
        if (!ToStored(kHorizontalCodes, code, &stored))
            return;
        ChangeTemplate(kRedrawInvalidate, [&](C3DTemplate& t) {
            t.SetJustification(stored, false);
        });
    });
}

int32_t C3DTemplateProxy::GetJustificationY()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetJustificationY"), [this] {
        return WithTemplate(0, [](C3DTemplate& t) {
            return ToProxy(kVerticalCodes, justify::Vertical(t.GetJustification()));
        });
    });
}

void C3DTemplateProxy::SetJustificationY(int32_t code)
{
    RunMember(this, ORVIA_3DT_SET("SetJustificationY", ",justification=%d", code), [&] {
        int32_t stored = 0;
        if (!ToStored(kVerticalCodes, code, &stored))
            return;
        ChangeTemplate(kRedrawInvalidate, [&](C3DTemplate& t) {
            t.SetJustification(stored, false);
        });
    });
}

void C3DTemplateProxy::ResetClipBounds()
{
    RunMember(this, ORVIA_3DT_MEMBER("ResetClipBounds"), [this] {
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            t.ResetClipBounds();
        });
    });
}

void C3DTemplateProxy::SetDefaultLang(const Variant& language)
{
    RunMember(this, ORVIA_3DT_MEMBER("SetDefaultLang"), [&] {
        const IKeyboardLayouts* layouts = Service<IKeyboardLayouts>();
        uint32_t layout = 0;
        if (!layouts || !ChooseKeyboardLayout(language, *layouts, &layout))
            return;
        WithTemplate([&](C3DTemplate& t) { t.SetDefaultKeyboardLayout(layout); });
        Redraw(kRedrawRefresh);
    });
}

int32_t C3DTemplateProxy::GetSupersample()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetSupersample"),
                     [this] { return WithTemplate(0, [](C3DTemplate& t) { return t.GetSupersample(); }); });
}

void C3DTemplateProxy::SetSupersample(int32_t code)
{
    RunMember(this, ORVIA_3DT_SET("SetSupersample", ",iSuperSample=%d", code), [&] {
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            if (code == kSupersampleOff)
                t.SetQualityMode(false, 0);
            else
                t.SetQualityMode(true, code == kSupersampleFour ? C3DTemplate::kQualityFourSamples
                                                                : C3DTemplate::kQualityEightSamples);
        });
    });
}

int32_t C3DTemplateProxy::GetTilingMode()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetTilingMode"),
                     [this] { return WithTemplate(0, [](C3DTemplate& t) { return t.GetTilingMode(); }); });
}

void C3DTemplateProxy::SetTilingMode(int32_t mode)
{
    RunMember(this, ORVIA_3DT_SET("SetTilingMode", ",iMode=%d", mode), [&] {
        ChangeTemplate(kRedrawInvalidate, [&](C3DTemplate& t) {
            t.SetTilingMode(mode);
        });
    });
}

int32_t C3DTemplateProxy::GetRegion()
{
    return RunMember(this, "C3DTemplateProxy::GetRegion", EntryLine("C3DTemplateProxy::GetRegion", this),
                     [] { return 0; });
}

int32_t C3DTemplateProxy::RowCount()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetRowCount"),
                     [this] { return WithTemplate(0, [](C3DTemplate& t) { return t.GetRowCount(); }); });
}

int32_t C3DTemplateProxy::GetMaxRows()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetMaxRows"),
                     [this] { return WithTemplate(0, [](C3DTemplate& t) { return t.GetMaxRows(); }); });
}

void C3DTemplateProxy::SetMaxRows(int32_t rows)
{
    RunMember(this, ORVIA_3DT_SET("SetMaxRows", ",iMaxRows=%d", rows), [&] {
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            t.SetMaxRows(rows);
        });
    });
}

double C3DTemplateProxy::GetSizeToFitMinimum()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetSizeToFitMinimum"),
                     [this] { return WithTemplate(0.0, [](C3DTemplate& t) { return t.GetSizeToFitMinimum(); }); });
}

void C3DTemplateProxy::SetSizeToFitMinimum(double minimum)
{
    RunMember(this, ORVIA_3DT_SET("SetSizeToFitMinimum", ",d:%f", minimum), [&] {
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            t.SetSizeToFitMinimum(minimum, true);
        });
    });
}

double C3DTemplateProxy::SizeToFitScaleWidth()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetSizeToFitScaleW"),
                     [this] { return WithTemplate(0.0, [](C3DTemplate& t) { return t.GetSizeToFitScaleW(); }); });
}

double C3DTemplateProxy::SizeToFitScaleHeight()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetSizeToFitScaleH"),
                     [this] { return WithTemplate(0.0, [](C3DTemplate& t) { return t.GetSizeToFitScaleH(); }); });
}

bool C3DTemplateProxy::IsEmpty()
{
    return RunMember(this, ORVIA_3DT_MEMBER("IsEmpty"),
                     [this] { return WithTemplate(false, [](C3DTemplate& t) { return t.GetText().isEmpty(); }); });
}

bool C3DTemplateProxy::CopyContents(const Variant& source)
{
    return RunMember(this, ORVIA_3DT_MEMBER("CopyContents"), [&] {
        QString text;
        bool found = false;
        ReachElement([&](CPrimitive* primitive, CNode* node) {
            found = ContentsOf(source, node ? node->GetScene() : nullptr, primitive, true, &text);
        });
        if (!found)
            return false;
        return WithTemplate(false, [&](C3DTemplate& t) {
            // The template reads rich text: the copied text has its markup
            // characters escaped, so that the copy equals its source.
            std::string input = PlainTextToRtfInput(text);
            t.Update(0, C3DTemplate::kUpdateRtfText, 1, input.data());
            return true;
        });
    });
}

int32_t C3DTemplateProxy::GetDigitSubstitution()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetDigitSubstitution"), [this] {
        return WithTemplate(0, [](C3DTemplate& t) { return ToProxy(kDigitCodes, t.GetDigitSubstitution()); });
    });
}

void C3DTemplateProxy::SetDigitSubstitution(int32_t code)
{
    RunMember(this, ORVIA_3DT_SET("SetDigitSubstitution", ",mode=%d", code), [&] {
        int32_t stored = 0;
        if (!ToStored(kDigitCodes, code, &stored))
            return;
        ChangeTemplate(kRedrawRefresh, [&](C3DTemplate& t) {
            t.SetDigitSubstitution(stored);
        });
    });
}

// ---- the element's operations ---------------------------------------------------

CDispatchObject* C3DTemplateProxy::Text()
{
    return RunMember(this, ORVIA_3DT_AS_ELEMENT("Text"), [this]() -> CDispatchObject* {
        return WithTemplate<CDispatchObject*>(nullptr,
                                              [](C3DTemplate& t) { return new C3DTemplateTextProxy(&t); });
    });
}

CDispatchObject* C3DTemplateProxy::GetImage()
{
    return RunMember(this, ORVIA_3DT_AS_ELEMENT("GetImage"), [this] { return CElementProxy::GetImage(); });
}

Variant C3DTemplateProxy::GetName()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetName"), [this] { return CElementProxy::GetName(); });
}

void C3DTemplateProxy::SetName(const Variant& name)
{
    RunMember(this, ORVIA_3DT_MEMBER("SetName"), [&] { CElementProxy::SetName(name); });
}

CDispatchObject* C3DTemplateProxy::GetNode()
{
    return RunMember(this, ORVIA_3DT_AS_ELEMENT("GetNode"), [this] { return CElementProxy::GetNode(); });
}

QString C3DTemplateProxy::GetUniqueID()
{
    return RunMember(this, ORVIA_3DT_AS_ELEMENT("GetUniqueID"), [this] { return CElementProxy::GetUniqueID(); });
}

CDispatchObject* C3DTemplateProxy::Properties(const QString& name)
{
    return RunMember(this, "CElementProxy::Properties",
                     EntryLine("CElementProxy::Properties", this, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&] { return CElementProxy::Properties(name); });
}

bool C3DTemplateProxy::GetVLUpdateEnable()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetVLUpdateEnable"), [this] { return CElementProxy::GetVLUpdateEnable(); });
}

void C3DTemplateProxy::SetVLUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_3DT_SET("SetVLUpdateEnable", ",bNewValue=%u", enable ? 1u : 0u),
              [&] { CElementProxy::SetVLUpdateEnable(enable); });
}

bool C3DTemplateProxy::GetExternalUpdateEnable()
{
    return RunMember(this, ORVIA_3DT_MEMBER("GetExternalUpdateEnable"),
                     [this] { return CElementProxy::GetExternalUpdateEnable(); });
}

void C3DTemplateProxy::SetExternalUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_3DT_SET("SetExternalUpdateEnable", ",bNewValue=%u", enable ? 1u : 0u),
              [&] { CElementProxy::SetExternalUpdateEnable(enable); });
}

#undef ORVIA_3DT_AS_ELEMENT
#undef ORVIA_3DT_SET
#undef ORVIA_3DT_MEMBER

} // namespace orvia::automation
