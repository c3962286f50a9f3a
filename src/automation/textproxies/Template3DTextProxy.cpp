#include "automation/textproxies/Template3DTextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/textproxies/Font3DEffects.h"
#include "automation/textproxies/Font3DProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "automation/textproxies/SelectionProxy.h"
#include "core/types/FontRecords.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/EdgeParamStore.h"
#include "scene/ports/SceneDocument.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"
#include "text/rtf/RtfText.h"

#include <limits>

namespace orvia::automation {

namespace {

using Text3DP = C3DTemplateTextProxy;

constexpr uint16_t kWrongObject = 0xF105;

CDispatchMap Make3DTextMap()
{
    CDispatchMap map(&CTextProxy::Map());
    AddProperty<Text3DP>(
        map, "Selection", VT_DISPATCH, [](Text3DP& p) { return DispatchValue(p.GetSelection()); },
        [](Text3DP& p, const Variant& v) { p.SetSelection(DispatchOf(v)); });
    AddProperty<Text3DP>(
        map, "SelectionFont", VT_DISPATCH, [](Text3DP& p) { return DispatchValue(p.GetSelectionFont()); },
        [](Text3DP& p, const Variant& v) { p.SetSelectionFont(DispatchOf(v)); });
    return map;
}

// The changes of a 3D font's record that shape the glyphs, as the
// template's extrusion settings name them.
struct ExtrusionMaskBit
{
    uint32_t font;
    uint32_t extrusion;
};
constexpr ExtrusionMaskBit kFontExtrusionBits[] = {
    {C3DFontEffects::kChangedDepth, C3DTemplate::kExtrudeDepth},
    {C3DFontEffects::kChangedBevelDepth, C3DTemplate::kExtrudeBevelDepth},
    {C3DFontEffects::kChangedSmoothness, C3DTemplate::kExtrudeSmoothness},
    {C3DFontEffects::kChangedBevelType, C3DTemplate::kExtrudeBevelType},
    {C3DFontEffects::kChangedBevelMode, C3DTemplate::kExtrudeBevelMode},
};

// A 3D font object owning copies of the font, the template's effects and
// its glyphs' extrusion.
CDispatchObject* New3DFont(const LogFontA& font, const C3DTemplate& text, const EFFPAR& record,
                           const CEdgeParamStore* borders = nullptr)
{
    C3DFontEffects effects(record);
    if (borders) {
        effects.borders->CopyFrom(*borders);
        effects.changeMask |= C3DFontEffects::kChangedBorders;
    }
    const C3DTemplate::Extrusion extrusion = text.GetExtrusion();
    effects.characterDepth = extrusion.depth;
    effects.bevelDepth = extrusion.bevelDepth;
    effects.curveSmoothness = extrusion.smoothness;
    effects.bevelType = extrusion.bevelType;
    effects.bevelMode = extrusion.bevelMode;
    return new C3DFontProxy(CFontRecords::Copy3D(font, effects));
}

} // namespace

const CDispatchMap& C3DTemplateTextProxy::Map()
{
    static const CDispatchMap map = Make3DTextMap();
    return map;
}

C3DTemplateTextProxy::C3DTemplateTextProxy(C3DTemplate* text) : m_target(text, nullptr) {}

C3DTemplate& C3DTemplateTextProxy::Template() const
{
    return *static_cast<C3DTemplate*>(m_target.Primitive());
}

bool C3DTemplateTextProxy::GetLiveText(QString* text) const
{
    CSceneGraph* scene = m_target.Node()->GetScene();
    if (!scene || !scene->IsRunning())
        return false;
    C3DTemplate& t = Template();
    t.Lock();
    *text = t.GetText();
    t.Unlock();
    return true;
}

QString C3DTemplateTextProxy::FetchText(bool trim)
{
    QString text;
    m_target.Reach([&] {
        if (GetLiveText(&text))
            return; // trimmed already
        text = Template().GetUntrimmedText();
        if (trim)
            text = text.trimmed();
    });
    return ThroughAnsiPage(text);
}

void C3DTemplateTextProxy::Store(const QString& text, bool update, bool plain)
{
    m_target.Reach([&] {
        // The template reads the text as rich text: characters above the
        // ANSI page go as Unicode escapes, markup in a client's text formats
        // it, plain text has its markup characters escaped. On air a
        // template that takes no live changes refuses; the text then stays
        // as it was.
        std::string input = plain ? PlainTextToRtfInput(text) : WideToRtfInput(text);
        Template().Update(0, C3DTemplate::kUpdateRtfText, 1, input.data());
        AnnounceText(update);
    });
}

void C3DTemplateTextProxy::AnnounceText(bool update)
{
    m_target.Reach([&] {
        CSceneGraph* scene = m_target.Node()->GetScene();
        if (!scene)
            return;
        // Elements that follow the template's size follow its new text.
        bool changed = false;
        scene->BuildAutoFollowList(&changed, nullptr);
        ISceneDocument* document = scene->GetDocument();
        if (update && document && UiThread::IsUiThread())
            document->UpdateAllViews(0, nullptr);
        if (update)
            RedrawSceneOnAir(scene);
    });
}

void C3DTemplateTextProxy::StoreText(const QString& text, bool update)
{
    Store(text, update, false);
}

void C3DTemplateTextProxy::StoreUnicodeText(const Variant& value, bool update)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        return;
    Store(text, update, false);
}

#define ORVIA_3D_TEXT_MEMBER(name) "C3DTemplateTextProxy::" name, EntryLine("C3DTemplateTextProxy::" name, this)

bool C3DTemplateTextProxy::IsUnicode()
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("IsUnicode"), [this] {
        bool wide = false;
        for (QChar c : FetchText(true))
            wide = wide || c.unicode() > 255;
        return wide;
    });
}

Variant C3DTemplateTextProxy::GetUnicodeText()
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("GetUnicodeText"), [this] {
        Variant result;
        m_target.Reach([&] { result = Variant::FromString(FetchText(false)); });
        return result;
    });
}

LogFontA C3DTemplateTextProxy::FontOf3D(CDispatchObject* object, C3DTemplate::Extrusion* extrusion, uint32_t* mask,
                                        EFFPAR* record, CEdgeParamStore* borders, bool* carriesBorders)
{
    std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(object);
    if (!records || !records->Is3D())
        ThrowMacroError(kWrongObject, QStringLiteral("The object is not a 3D font"));
    LogFontA font{};
    *mask = 0;
    if (carriesBorders)
        *carriesBorders = false;
    records->Reach([&](LogFontA& f, EFFPAR& e, C3DFontEffects* effects) {
        font = f;
        if (record)
            *record = e;
        if (!effects)
            return;
        if (borders && carriesBorders && (effects->changeMask & C3DFontEffects::kChangedBorders)) {
            borders->CopyFrom(*effects->borders);
            *carriesBorders = true;
        }
        extrusion->depth = effects->characterDepth;
        extrusion->bevelDepth = effects->bevelDepth;
        extrusion->smoothness = effects->curveSmoothness;
        extrusion->bevelType = effects->bevelType;
        extrusion->bevelMode = effects->bevelMode;
        // Only what the font object changed reaches the glyphs.
        for (const ExtrusionMaskBit& bit : kFontExtrusionBits) {
            if (effects->changeMask & bit.font)
                *mask |= bit.extrusion;
        }
    });
    return font;
}

CDispatchObject* C3DTemplateTextProxy::GetFont()
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("GetFont"), [this]() -> CDispatchObject* {
        CDispatchObject* font = nullptr;
        m_target.Reach([&] {
            C3DTemplate& t = Template();
            // The caret goes after the last character, where typing takes this font.
            t.SetSelectionRange(std::numeric_limits<int32_t>::max(), -1);
            font = New3DFont(t.GetDefaultFont(), t, t.GetEffectRecord());
        });
        return font;
    });
}

void C3DTemplateTextProxy::SetFont(CDispatchObject* object)
{
    RunMember(this, ORVIA_3D_TEXT_MEMBER("SetFont"), [&] {
        std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(object);
        if (!records || !records->Is3D()) {
            // No 3D font, no font: the text is laid out anew as it stands.
            m_target.Reach([&] { Store(Template().GetUntrimmedText(), true, true); });
            return;
        }
        C3DTemplate::Extrusion extrusion;
        uint32_t mask = 0;
        const LogFontA font = FontOf3D(object, &extrusion, &mask);
        // The text is laid out again in its new default font, its glyphs
        // extruded as the font says.
        m_target.Reach([&] {
            Template().ApplyDefaultFont(font);
            Template().ApplyExtrusion(extrusion, mask, 0, -1);
            AnnounceText(true);
        });
    });
}

CDispatchObject* C3DTemplateTextProxy::SelectionFontCopy() const
{
    // The selection's font and surface colours; a template without text
    // gives the default format and its own effect record.
    C3DTemplate& t = Template();
    LogFontA font{};
    EFFPAR record;
    CEdgeParamStore borders;
    if (!t.GetSelectionFormat(&font, &record, &borders)) {
        font = CharFormatToLogFont(DefaultCharFormat());
        record = t.GetEffectRecord();
        t.ExportEdgeEffects(borders);
    }
    return New3DFont(font, t, record, &borders);
}

CDispatchObject* C3DTemplateTextProxy::GetCharsFont(int32_t index)
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("GetCharsFont"), [&]() -> CDispatchObject* {
        CDispatchObject* font = nullptr;
        m_target.Reach([&] {
            // The character becomes the selection, and stays it.
            Template().SetSelectionRange(index, index + 1);
            font = SelectionFontCopy();
        });
        return font;
    });
}

CDispatchObject* C3DTemplateTextProxy::GetSelection()
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("GetSelection"), [this]() -> CDispatchObject* {
        CDispatchObject* selection = nullptr;
        m_target.Reach([&] {
            int32_t first = 0;
            int32_t end = 0;
            Template().GetSelectionRange(&first, &end);
            selection = new CSelectionProxy(first, end);
        });
        return selection;
    });
}

void C3DTemplateTextProxy::SetSelection(CDispatchObject* object)
{
    RunMember(this, ORVIA_3D_TEXT_MEMBER("SetSelection"), [&] {
        auto* selection = dynamic_cast<CSelectionProxy*>(object);
        if (!selection)
            ThrowMacroError(kWrongObject, QStringLiteral("The object is not a selection"));
        const int32_t first = selection->GetMin();
        const int32_t end = selection->GetMax();
        m_target.Reach([&] { Template().SetSelectionRange(first, end); });
    });
}

CDispatchObject* C3DTemplateTextProxy::GetSelectionFont()
{
    return RunMember(this, ORVIA_3D_TEXT_MEMBER("GetSelectionFont"), [this]() -> CDispatchObject* {
        CDispatchObject* font = nullptr;
        m_target.Reach([&] { font = SelectionFontCopy(); });
        return font;
    });
}

void C3DTemplateTextProxy::SetSelectionFont(CDispatchObject* object)
{
    RunMember(this, ORVIA_3D_TEXT_MEMBER("SetSelectionFont"), [&] {
        C3DTemplate::Extrusion extrusion;
        uint32_t mask = 0;
        EFFPAR record;
        CEdgeParamStore borders;
        bool carriesBorders = false;
        const LogFontA font = FontOf3D(object, &extrusion, &mask, &record, &borders, &carriesBorders);
        m_target.Reach([&] {
            C3DTemplate& t = Template();
            int32_t first = 0;
            int32_t end = 0;
            t.GetSelectionRange(&first, &end);
            t.ApplySelectionFont(font);
            // Nothing selected, nothing extruded or recoloured. The edge
            // effects are the template's own: a font that carries borders
            // replaces them whatever the selection.
            if (first < end) {
                t.ApplyExtrusion(extrusion, mask, first, end);
                t.ApplyEffectRecord(record, carriesBorders ? &borders : nullptr);
            } else if (carriesBorders) {
                t.ApplyEdgeEffects(borders);
            }
        });
    });
}

#undef ORVIA_3D_TEXT_MEMBER

} // namespace orvia::automation
