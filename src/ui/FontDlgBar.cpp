#include "ui/FontDlgBar.h"

#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/DispatchObject.h"
#include "text/fonts/FontFaceList.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "ui/SwatchCbox.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

namespace orvia::ui {

namespace {

constexpr int32_t kFaceComponent = 0;
constexpr int32_t kEdgeComponent = 1;
// The hint the canvas document's views get when the palettes were recalled.
constexpr uint32_t kPalettesChangedHint = 9;

bool FontBarMacroIsExecuting()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

// The font bar's automation object; it reaches the bar only while the bar lives.
class CFontBarAutomation final : public CDispatchObject
{
public:
    explicit CFontBarAutomation(CFontDlgBar* bar) : m_bar(bar) {}

    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap made;
            made.Add({QStringLiteral("Face"), DispatchMemberKind::PropertyGet, {}, VT_DISPATCH,
                      [](CDispatchObject& self, DispatchCall&) {
                          return DispatchValue(static_cast<CFontBarAutomation&>(self).Swatch("GetFace", kFaceComponent));
                      },
                      nullptr});
            made.Add({QStringLiteral("Edge"), DispatchMemberKind::PropertyGet, {}, VT_DISPATCH,
                      [](CDispatchObject& self, DispatchCall&) {
                          return DispatchValue(static_cast<CFontBarAutomation&>(self).Swatch("GetEdge", kEdgeComponent));
                      },
                      nullptr});
            made.Add({QStringLiteral("SavePalette"), DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromBool(static_cast<CFontBarAutomation&>(self).SavePalette(call.Text(0)));
                      },
                      nullptr});
            made.Add({QStringLiteral("RecallPalette"), DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromBool(static_cast<CFontBarAutomation&>(self).RecallPalette(call.Text(0)));
                      },
                      nullptr});
            made.Add({QStringLiteral("UpdateCombo"), DispatchMemberKind::Method, {VT_I4, VT_I4}, VT_EMPTY,
                      [](CDispatchObject& self, DispatchCall& call) {
                          static_cast<CFontBarAutomation&>(self).UpdateCombo(call.Long(0), call.Long(1));
                          return Variant();
                      },
                      nullptr});
            return made;
        }();
        return map;
    }
    const char* ClassName() const override { return "CFontDlgBar"; }

private:
    template <class Body>
    auto Run(const char* name, const QString& entry, Body&& body)
    {
        return RunInMethodFrame(MethodFrame{name, entry, &FontBarMacroIsExecuting}, std::forward<Body>(body));
    }
    QString Entry(const char* member, const QString& rest = QString()) const
    {
        return QStringLiteral("CFontDlgBar::%1(this:%2%3)")
            .arg(QLatin1String(member), QString::asprintf("%p", static_cast<const void*>(this)), rest);
    }

    CDispatchObject* Swatch(const char* member, int32_t component)
    {
        return Run("CFontDlgBar::GetSwatch", Entry(member), [&]() -> CDispatchObject* {
            if (!m_bar)
                return nullptr;
            CSwatchCbox* swatch = component == kFaceComponent ? m_bar->FaceSwatch() : m_bar->EdgeSwatch();
            return swatch ? swatch->Automation() : nullptr;
        });
    }
    bool SavePalette(const QString& file)
    {
        return Run("CFontDlgBar::SavePalette", Entry("SavePalette", QStringLiteral(",zFile=\"%1\"").arg(file)),
                   [&] { return m_bar && m_bar->SavePalette(file); });
    }
    bool RecallPalette(const QString& file)
    {
        return Run("CFontDlgBar::RecallPalette", Entry("RecallPalette", QStringLiteral(",zFile=\"%1\"").arg(file)),
                   [&] { return m_bar && m_bar->RecallPalette(file); });
    }
    void UpdateCombo(int32_t component, int32_t entry)
    {
        Run("CFontDlgBar::UpdateSolidColor",
            Entry("UpdateSolidColor", QStringLiteral(",component=%1,paletteEntry=%2").arg(component).arg(entry)), [&] {
                if (m_bar)
                    m_bar->UpdateSwatchItem(component, entry);
            });
    }

    QPointer<CFontDlgBar> m_bar;
};

} // namespace

CFontDlgBar::CFontDlgBar(QWidget* owner, CMainFrame* frame)
    : QToolBar(QStringLiteral("Font Selection"), owner), m_frame(frame)
{
    setObjectName(QStringLiteral("Font Tools"));
    m_fontBox = new QComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("Font Box"));
    m_fontBox->setToolTip(QStringLiteral("Font"));
    addWidget(m_fontBox);
    RefreshFonts();
    // The stored palettes come first: the swatches show them.
    ROVUColorGradient* palettes = m_frame ? &m_frame->GetPalettes() : nullptr;
    if (palettes)
        CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(*palettes, true);
    m_face = new CSwatchCbox(palettes, kFaceComponent, this);
    m_face->setToolTip(QStringLiteral("Face color"));
    addWidget(m_face);
    m_edge = new CSwatchCbox(palettes, kEdgeComponent, this);
    m_edge->setToolTip(QStringLiteral("Edge color"));
    addWidget(m_edge);
    m_automation = new CFontBarAutomation(this);
}

CFontDlgBar::~CFontDlgBar()
{
    if (m_frame)
        CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(m_frame->GetPalettes(), false);
    m_automation->Release();
}

QStringList CFontDlgBar::FontNames() const
{
    QStringList names;
    names.reserve(m_fontBox->count());
    for (int item = 0; item < m_fontBox->count(); ++item)
        names.push_back(m_fontBox->itemText(item));
    return names;
}

void CFontDlgBar::RefreshFonts()
{
    const QString shown = m_fontBox->currentText();
    const QSignalBlocker quiet(m_fontBox);
    m_fontBox->clear();
    m_fontBox->addItems(orvia::FontFaceNames());
    const int kept = m_fontBox->findText(shown);
    if (kept >= 0)
        m_fontBox->setCurrentIndex(kept);
}

bool CFontDlgBar::SavePalette(const QString& file)
{
    if (!m_frame)
        return false;
    CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(m_frame->GetPalettes(), false);
    return m_frame->ExportRegistryKey(QStringLiteral("Palettes"), file);
}

bool CFontDlgBar::RecallPalette(const QString& file)
{
    if (!m_frame)
        return false;
    CPaletteRegistry registry(m_frame->GetSettingsStore());
    if (!registry.ImportPaletteFile(file) || !registry.ProcessAllPalettes(m_frame->GetPalettes(), true))
        return false;
    m_face->Rebuild();
    m_edge->Rebuild();
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->UpdateAllViews(nullptr, kPalettesChangedHint, nullptr);
    return true;
}

bool CFontDlgBar::UpdateSwatchItem(int32_t component, int32_t entry)
{
    if (component == kFaceComponent)
        return m_face->RefreshItem(entry);
    if (component == kEdgeComponent)
        return m_edge->RefreshItem(entry);
    return false;
}

CDispatchObject* CFontDlgBar::Automation()
{
    m_automation->AddRef();
    return m_automation;
}

} // namespace orvia::ui
