#include "ui/SwatchCbox.h"

#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <QColor>
#include <QPixmap>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int kSwatchSize = 16;

bool SwatchMacroIsExecuting()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

QColor ColorOf(uint32_t rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

// The swatch list's automation object: "ColorType" (an item index) answers 0.
class CSwatchAutomation final : public CDispatchObject
{
public:
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap made;
            made.Add({QStringLiteral("ColorType"), DispatchMemberKind::Method, {VT_I4}, VT_I4,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromI4(static_cast<CSwatchAutomation&>(self).ColorType(call.Long(0)));
                      },
                      nullptr});
            return made;
        }();
        return map;
    }
    const char* ClassName() const override { return "CSwatchCbox"; }

    int32_t ColorType(int32_t index)
    {
        return RunInMethodFrame(MethodFrame{"CSwatchCbox::ColorType",
                                            QString::asprintf("CSwatchCbox::ColorType(this:%p,index=%d)",
                                                              static_cast<const void*>(this), index),
                                            &SwatchMacroIsExecuting},
                                [] { return 0; });
    }
};

} // namespace

CSwatchCbox::CSwatchCbox(const ROVUColorGradient* palettes, int32_t palette, QWidget* parent)
    : QComboBox(parent), m_palettes(palettes), m_palette(palette), m_automation(new CSwatchAutomation)
{
    setIconSize(QSize(kSwatchSize, kSwatchSize));
    Rebuild();
}

CSwatchCbox::~CSwatchCbox()
{
    m_automation->Release();
}

void CSwatchCbox::Rebuild()
{
    clear();
    // Item 0: the colour in use.
    addItem(QString(), -1);
    for (int32_t item = 1; item <= kStoredItems; ++item) {
        addItem(QString());
        ShowEntry(item);
    }
}

bool CSwatchCbox::RefreshItem(int32_t item)
{
    if (item < 1 || item > kStoredItems || item >= count())
        return false;
    ShowEntry(item);
    return true;
}

int32_t CSwatchCbox::FindColor(uint32_t color, bool select, int32_t first)
{
    for (int32_t item = std::max(first, 0); item < count(); ++item) {
        bool known = false;
        const int32_t data = itemData(item).toInt(&known);
        if (!known || data < 0 || static_cast<uint32_t>(data) != color)
            continue;
        if (select)
            setCurrentIndex(item);
        return item;
    }
    return -1;
}

CDispatchObject* CSwatchCbox::Automation()
{
    m_automation->AddRef();
    return m_automation;
}

void CSwatchCbox::ShowEntry(int32_t item)
{
    const ROVUColorGradient::Entry* entry = m_palettes ? m_palettes->GetEntry(m_palette, item - 1) : nullptr;
    if (!entry) {
        setItemData(item, -1);
        return;
    }
    QPixmap swatch(kSwatchSize, kSwatchSize);
    if (entry->solid) {
        swatch.fill(ColorOf(entry->color));
        setItemData(item, static_cast<int32_t>(entry->color));
    } else {
        // A gradient shows its first anchor's colour.
        swatch.fill(ColorOf(entry->anchors[0].Color()));
        setItemData(item, kGradientMarker);
    }
    setItemIcon(item, swatch);
}

} // namespace orvia::ui
