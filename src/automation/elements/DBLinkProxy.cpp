#include "automation/elements/DBLinkProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementProxy.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "scene/ports/SurfaceLinkRole.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <cstring>

namespace orvia::automation {

namespace {

using DBLink = CDBLinkProxy;

constexpr uint32_t kEnableByte = 0x000000FFu;
constexpr uint32_t kDecimalsByte = 0x00FF0000u;
constexpr uint32_t kDecimalsFlagByte = 0xFF000000u;
constexpr int kDecimalsShift = 16;
// Byte 3 of a link whose decimal places are set.
constexpr uint32_t kDecimalsSet = 0x01000000u;
// The refresh message of the canvas view.
constexpr uint32_t kLinkRedrawPost = 2;

CDispatchMap MakeLinkMap()
{
    CDispatchMap map;
    AddProperty<DBLink>(
        map, "Enabled", VT_I4, [](DBLink& p) { return Variant::FromI4(p.GetEnabled()); },
        [](DBLink& p, const Variant& v) { p.SetEnabled(static_cast<int32_t>(v.Int64())); });
    AddProperty<DBLink>(
        map, "DataSource", VT_BSTR, [](DBLink& p) { return Variant::FromString(p.GetDataSource()); },
        [](DBLink& p, const Variant& v) { p.SetDataSource(v.String()); });
    AddProperty<DBLink>(
        map, "Table", VT_BSTR, [](DBLink& p) { return Variant::FromString(p.GetTable()); },
        [](DBLink& p, const Variant& v) { p.SetTable(v.String()); });
    AddProperty<DBLink>(
        map, "Field", VT_BSTR, [](DBLink& p) { return Variant::FromString(p.GetField()); },
        [](DBLink& p, const Variant& v) { p.SetField(v.String()); });
    AddProperty<DBLink>(
        map, "RecordNumber", VT_I4, [](DBLink& p) { return Variant::FromI4(p.GetRecordNumber()); },
        [](DBLink& p, const Variant& v) { p.SetRecordNumber(static_cast<int32_t>(v.Int64())); });
    AddProperty<DBLink>(
        map, "DecimalPlaces", VT_I4, [](DBLink& p) { return Variant::FromI4(p.GetDecimalPlaces()); },
        [](DBLink& p, const Variant& v) { p.SetDecimalPlaces(static_cast<int32_t>(v.Int64())); });
    return map;
}

// A model keeps a database link on each texture layer of its materials: the
// layer of the surface's group (surface 0: the first group's), or null.
orvia::MaterialLayer* ModelLinkLayer(CPrimitive* primitive, int32_t surface, int32_t layer)
{
    auto* model = dynamic_cast<C3DObjectPrimitive*>(primitive);
    return model && layer >= 0 ? model->GetGroupMaterialLayer(surface < 1 ? 0 : surface - 1, layer) : nullptr;
}

std::string ModelLinkText(const char (&field)[80])
{
    return std::string(field, strnlen(field, sizeof field));
}

void CopyModelLinkText(char (&field)[80], const std::string& text)
{
    const size_t kept = text.size() < sizeof field ? text.size() : sizeof field - 1;
    std::memcpy(field, text.data(), kept);
    std::memset(field + kept, 0, sizeof field - kept);
}

} // namespace

bool HasModelLayerLink(CPrimitive* primitive, int32_t surface, int32_t layer)
{
    const orvia::MaterialLayer* found = ModelLinkLayer(primitive, surface, layer);
    return found && found->link.options != 0;
}

CDBLinkProxy::CDBLinkProxy(CPrimitive* primitive, int32_t recordIndex)
    : m_target(primitive, nullptr), m_recordIndex(recordIndex)
{
}

CDBLinkProxy::CDBLinkProxy(CPrimitive* primitive, int32_t surface, int32_t layer)
    : m_target(primitive, nullptr), m_surface(surface), m_layer(layer)
{
}

CDBLinkProxy::CDBLinkProxy(CWindow2D* window, CLegacyRowBased* region)
    : m_target(window, nullptr), m_region(region), m_regionNumber(region ? region->Number() : -1)
{
}

const CDispatchMap& CDBLinkProxy::Map()
{
    static const CDispatchMap map = MakeLinkMap();
    return map;
}

CLegacyRowBased* CDBLinkProxy::Region() const
{
    auto* window = dynamic_cast<CWindow2D*>(m_target.Primitive());
    if (!m_region || !window || window->GetLegacyRowsByNumber(m_regionNumber) != m_region)
        CElementTarget::ThrowGone();
    return m_region;
}

bool CDBLinkProxy::Read(Link* link)
{
    bool found = false;
    m_target.Reach([&] {
        if (m_region) {
            const CLegacyRowBased* region = Region();
            link->word = static_cast<uint32_t>(region->LinkWord());
            link->record = region->LinkRecord();
            link->texts = {region->DataSource(), region->LinkTable(), region->LinkColumn()};
            link->takesDecimals = true;
            found = true;
            return;
        }
        CPrimitive* primitive = m_target.Primitive();
        ::DBLinkInfo info;
        if (m_surface >= 0) {
            if (const orvia::MaterialLayer* layer = ModelLinkLayer(primitive, m_surface, m_layer)) {
                if (layer->link.options == 0)
                    return;
                link->word = layer->link.options;
                link->record = layer->link.row;
                link->texts = {ModelLinkText(layer->link.dataSource), ModelLinkText(layer->link.table),
                               ModelLinkText(layer->link.column)};
                found = true;
                return;
            }
            auto* role = dynamic_cast<ISurfaceLinkRole*>(primitive);
            if (!role || !role->GetSurfaceDataLink(m_surface, m_layer, &info))
                return;
        } else if (!primitive || !primitive->GetDataLink(&info)) {
            return;
        }
        link->word = static_cast<uint32_t>(info.nOption);
        link->record = info.nRecord;
        link->texts = {::DBLinkInfo::TextOf(info.szDataSource), ::DBLinkInfo::TextOf(info.szTable),
                       ::DBLinkInfo::TextOf(info.szField)};
        found = true;
    });
    return found;
}

void CDBLinkProxy::Write(const Link& link)
{
    m_target.Reach([&] {
        if (m_region) {
            CLegacyRowBased* region = Region();
            region->SetLinkWord(static_cast<int32_t>(link.word));
            region->SetLinkRecord(link.record);
            region->SetLinkTexts(link.texts[kDataSource], link.texts[kTable], link.texts[kField]);
            return;
        }
        if (orvia::MaterialLayer* layer =
                m_surface >= 0 ? ModelLinkLayer(m_target.Primitive(), m_surface, m_layer) : nullptr) {
            CopyModelLinkText(layer->link.dataSource, link.texts[kDataSource]);
            CopyModelLinkText(layer->link.table, link.texts[kTable]);
            CopyModelLinkText(layer->link.column, link.texts[kField]);
            layer->link.row = link.record;
            layer->link.options = link.word;
            return;
        }
        ::DBLinkInfo info;
        ::DBLinkInfo::CopyText(info.szDataSource, link.texts[kDataSource]);
        ::DBLinkInfo::CopyText(info.szTable, link.texts[kTable]);
        ::DBLinkInfo::CopyText(info.szField, link.texts[kField]);
        info.nRecord = link.record;
        info.nOption = static_cast<int32_t>(link.word);
        if (m_surface >= 0) {
            if (auto* role = dynamic_cast<ISurfaceLinkRole*>(m_target.Primitive()))
                role->SetSurfaceDataLink(m_surface, m_layer, &info);
            return;
        }
        m_target.Primitive()->SetDataLink(m_recordIndex, &info);
    });
}

template <class Change>
bool CDBLinkProxy::Modify(Change&& change)
{
    Link link;
    if (!Read(&link) || !change(link))
        return false;
    Write(link);
    return true;
}

void CDBLinkProxy::Redraw()
{
    m_target.Reach([&] { CElementProxy::RedrawCanvasView(m_target.Primitive(), kLinkRedrawPost); });
}

#define ORVIA_LINK_MEMBER(name) "CDBLinkProxy::" name, EntryLine("CDBLinkProxy::" name, this)

int32_t CDBLinkProxy::GetEnabled()
{
    return RunMember(this, ORVIA_LINK_MEMBER("GetEnabled"), [this] {
        Link link;
        return Read(&link) ? static_cast<int32_t>(link.word & kEnableByte) : 0;
    });
}

void CDBLinkProxy::SetEnabled(int32_t enable)
{
    RunMember(this, ORVIA_LINK_MEMBER("SetEnabled"), [&] {
        const bool changed = Modify([&](Link& link) {
            link.word = (link.word & ~kEnableByte) | (enable != 0 ? 1u : 0u);
            return true;
        });
        if (changed)
            Redraw();
    });
}

QString CDBLinkProxy::GetText(Text which, const char* member)
{
    return RunMember(this, member, EntryLine(member, this), [&] {
        Link link;
        return Read(&link) ? QString::fromLocal8Bit(link.texts[which]) : QString();
    });
}

void CDBLinkProxy::SetText(Text which, const QString& text, const char* member)
{
    RunMember(this, member, EntryLine(member, this, QStringLiteral(",\"%1\"").arg(text)), [&] {
        const std::string narrow = text.toLocal8Bit().toStdString();
        const bool changed = Modify([&](Link& link) {
            if (narrow.size() >= kTextLimit)
                return false; // the fixed field keeps its old text
            link.texts[which] = narrow;
            return true;
        });
        if (changed)
            Redraw();
    });
}

QString CDBLinkProxy::GetDataSource()
{
    return GetText(kDataSource, "CDBLinkProxy::GetDataSource");
}

void CDBLinkProxy::SetDataSource(const QString& text)
{
    SetText(kDataSource, text, "CDBLinkProxy::SetDataSource");
}

QString CDBLinkProxy::GetTable()
{
    return GetText(kTable, "CDBLinkProxy::GetTable");
}

void CDBLinkProxy::SetTable(const QString& text)
{
    SetText(kTable, text, "CDBLinkProxy::SetTable");
}

QString CDBLinkProxy::GetField()
{
    return GetText(kField, "CDBLinkProxy::GetField");
}

void CDBLinkProxy::SetField(const QString& text)
{
    SetText(kField, text, "CDBLinkProxy::SetField");
}

int32_t CDBLinkProxy::GetRecordNumber()
{
    return RunMember(this, ORVIA_LINK_MEMBER("GetRecordNumber"), [this] {
        Link link;
        return Read(&link) ? link.record : -1;
    });
}

void CDBLinkProxy::SetRecordNumber(int32_t record)
{
    RunMember(this, ORVIA_LINK_MEMBER("SetRecordNumber"), [&] {
        const bool changed = Modify([&](Link& link) {
            link.record = record;
            return true;
        });
        if (changed)
            Redraw();
    });
}

int32_t CDBLinkProxy::GetDecimalPlaces()
{
    return RunMember(this, ORVIA_LINK_MEMBER("GetDecimalPlaces"), [this] {
        Link link;
        if (!Read(&link) || !link.takesDecimals)
            return 0;
        if ((link.word & kDecimalsFlagByte) == 0)
            return -1;
        return static_cast<int32_t>((link.word & kDecimalsByte) >> kDecimalsShift);
    });
}

void CDBLinkProxy::SetDecimalPlaces(int32_t places)
{
    RunMember(this, ORVIA_LINK_MEMBER("SetDecimalPlaces"), [&] {
        if (places < kMinDecimalPlaces || places > kMaxDecimalPlaces)
            return;
        Modify([&](Link& link) {
            if (!link.takesDecimals)
                return false;
            link.word &= ~(kDecimalsByte | kDecimalsFlagByte);
            if (places >= 0)
                link.word |= kDecimalsSet | (static_cast<uint32_t>(places) << kDecimalsShift);
            return true;
        });
    });
}

#undef ORVIA_LINK_MEMBER

} // namespace orvia::automation
