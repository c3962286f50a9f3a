#include "automation/elements/RowBasedOrviaProperties.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ElementCanvas.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

using PropsP = CRowBasedOrviaProperties;

// The auto-follow switch: bit 0 of the follow flags.
constexpr int32_t kFollowOn = 0x1;

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

void AddSwitch(CDispatchMap& map, const char* name, bool (PropsP::*get)(), void (PropsP::*set)(bool))
{
    AddProperty<PropsP>(
        map, name, VT_BOOL, [get](PropsP& p) { return Variant::FromBool((p.*get)()); },
        [set](PropsP& p, const Variant& v) { (p.*set)(v.Int64() != 0); });
}

void AddLong(CDispatchMap& map, const char* name, int32_t (PropsP::*get)(), void (PropsP::*set)(int32_t))
{
    AddProperty<PropsP>(
        map, name, VT_I4, [get](PropsP& p) { return Variant::FromI4((p.*get)()); },
        [set](PropsP& p, const Variant& v) { (p.*set)(static_cast<int32_t>(v.Int64())); });
}

// A switch kept in the record's option bits.
void AddOptionSwitch(CDispatchMap& map, const char* name, const char* getLog, const char* setLog, int32_t option)
{
    AddProperty<PropsP>(
        map, name, VT_BOOL, [=](PropsP& p) { return Variant::FromBool(p.GetOption(getLog, option)); },
        [=](PropsP& p, const Variant& v) { p.SetOption(setLog, option, v.Int64() != 0); });
}

CDispatchMap MakePropertiesMap()
{
    CDispatchMap map;
    AddSwitch(map, "SizeToFit", &PropsP::GetSizeToFit, &PropsP::SetSizeToFit);
    AddLong(map, "TemplateID", &PropsP::GetTemplateID, &PropsP::SetTemplateID);
    AddLong(map, "TextLines", &PropsP::GetTextLines, &PropsP::SetTextLines);
    AddLong(map, "Priority", &PropsP::GetPriority, &PropsP::SetPriority);
    AddLong(map, "Justification", &PropsP::GetJustification, &PropsP::SetJustification);
    AddOptionSwitch(map, "AutoErase", "CRowBasedOrviaProperties::GetAutoErase", "CRowBasedOrviaProperties::SetAutoErase",
                    tagTemplate0::kOptionAutoErase);
    AddSwitch(map, "WordWrap", &PropsP::GetWordWrap, &PropsP::SetWordWrap);
    AddOptionSwitch(map, "Numeric", "CRowBasedOrviaProperties::GetNumeric", "CRowBasedOrviaProperties::SetNumeric",
                    tagTemplate0::kOptionNumeric);
    AddSwitch(map, "VLUpdateEnable", &PropsP::GetVLUpdateEnable, &PropsP::SetVLUpdateEnable);
    AddSwitch(map, "ExternalUpdateEnable", &PropsP::GetExternalUpdateEnable, &PropsP::SetExternalUpdateEnable);
    AddSwitch(map, "AllCaps", &PropsP::GetAllCaps, &PropsP::SetAllCaps);
    AddMethod<PropsP>(map, "StartUpdate", {}, VT_EMPTY, [](PropsP& p, DispatchCall&) {
        p.StartUpdate();
        return Variant();
    });
    AddMethod<PropsP>(map, "EndUpdate", {}, VT_EMPTY, [](PropsP& p, DispatchCall&) {
        p.EndUpdate();
        return Variant();
    });
    AddSwitch(map, "EnableAutoFollow", &PropsP::GetEnableAutoFollow, &PropsP::SetEnableAutoFollow);
    AddLong(map, "AutoFollow", &PropsP::GetAutoFollow, &PropsP::SetAutoFollow);
    return map;
}

// The field's live settings with the batch's own settings from `pending`:
// what changed on the field since the copy was taken (its name, font,
// database link, placement) stays as it is now.
tagTemplate0 WithBatchSettings(const CLegacyRowBased& field, const tagTemplate0& pending)
{
    tagTemplate0 record;
    field.FillSettings(record);
    record.justification = pending.justification;
    record.number = pending.number;
    record.priority = pending.priority;
    record.textLines = pending.textLines;
    record.sizeToFit = pending.sizeToFit;
    record.options = pending.options;
    record.remoteUpdate = pending.remoteUpdate;
    record.externalUpdate = pending.externalUpdate;
    record.allCaps = pending.allCaps;
    record.autoFollow = pending.autoFollow;
    record.autoFollowSpacing = pending.autoFollowSpacing;
    return record;
}

} // namespace

#define ORVIA_PROPS_MEMBER(name) "CRowBasedOrviaProperties::" name, EntryLine("CRowBasedOrviaProperties::" name, this)

CRowBasedOrviaProperties::CRowBasedOrviaProperties(CWindow2D* window, CLegacyRowBased* region)
    : m_target(window, nullptr), m_region(region)
{
    StartUpdate();
}

const CDispatchMap& CRowBasedOrviaProperties::Map()
{
    static const CDispatchMap map = MakePropertiesMap();
    return map;
}

void CRowBasedOrviaProperties::OnFinalRelease()
{
    // Changes the script never applied take effect now; a field gone by
    // then takes nothing (the release itself raises no error).
    if (m_pending) {
        try {
            ApplyPending();
        } catch (...) {
        }
    }
    CDispatchObject::OnFinalRelease();
}

bool CRowBasedOrviaProperties::ReachField(const std::function<void(CWindow2D&, CLegacyRowBased&)>& body) const
{
    bool found = false;
    bool gone = false;
    m_target.Reach([&] {
        auto* window = dynamic_cast<CWindow2D*>(m_target.Primitive());
        if (!window || !m_region)
            return;
        if (window->LegacyWindow().DisplayData().ElementList().RegionOf(m_region) < 1) {
            gone = true;
            return;
        }
        found = true;
        body(*window, *m_region);
    });
    if (gone)
        CElementTarget::ThrowGone();
    return found;
}

int32_t CRowBasedOrviaProperties::ReadField(const char* logName, int32_t empty,
                                            const std::function<int32_t(const CLegacyRowBased&)>& read)
{
    return RunMember(this, logName, EntryLine(logName, this), [&] {
        int32_t value = empty;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { value = read(field); });
        return value;
    });
}

void CRowBasedOrviaProperties::Change(const char* logName, int32_t value,
                                      const std::function<void(tagTemplate0&)>& change)
{
    RunMember(this, logName, EntryLine(logName, this, QString::asprintf(",%d", value)), [&] {
        change(m_record);
        m_pending = true;
    });
}

bool CRowBasedOrviaProperties::GetSizeToFit()
{
    return ReadField("CRowBasedOrviaProperties::GetSizeToFit", 0,
                     [](const CLegacyRowBased& f) { return f.IsSizeToFit() ? 1 : 0; })
           != 0;
}

void CRowBasedOrviaProperties::SetSizeToFit(bool on)
{
    Change("CRowBasedOrviaProperties::SetSizeToFit", on, [on](tagTemplate0& r) { r.sizeToFit = on ? 1 : 0; });
    // Fitting the text to the field and wrapping it exclude each other.
    if (on)
        SetWordWrap(false);
}

int32_t CRowBasedOrviaProperties::GetTemplateID()
{
    return ReadField("CRowBasedOrviaProperties::GetTemplateID", -1, [](const CLegacyRowBased& f) { return f.Number(); });
}

void CRowBasedOrviaProperties::SetTemplateID(int32_t id)
{
    if (!InRange(id, kMinTemplateId, kMaxTemplateId)) {
        RunMember(this, ORVIA_PROPS_MEMBER("SetTemplateID"), [] {});
        return;
    }
    Change("CRowBasedOrviaProperties::SetTemplateID", id, [id](tagTemplate0& r) { r.number = id; });
}

int32_t CRowBasedOrviaProperties::GetTextLines()
{
    return ReadField("CRowBasedOrviaProperties::GetTextLines", -1,
                     [](const CLegacyRowBased& f) { return f.TextLines(); });
}

void CRowBasedOrviaProperties::SetTextLines(int32_t lines)
{
    if (!InRange(lines, kMinCount, kMaxCount)) {
        RunMember(this, ORVIA_PROPS_MEMBER("SetTextLines"), [] {});
        return;
    }
    Change("CRowBasedOrviaProperties::SetTextLines", lines, [lines](tagTemplate0& r) { r.textLines = lines; });
}

int32_t CRowBasedOrviaProperties::GetPriority()
{
    return ReadField("CRowBasedOrviaProperties::GetPriority", -1, [](const CLegacyRowBased& f) { return f.Priority(); });
}

void CRowBasedOrviaProperties::SetPriority(int32_t priority)
{
    if (!InRange(priority, kMinCount, kMaxCount)) {
        RunMember(this, ORVIA_PROPS_MEMBER("SetPriority"), [] {});
        return;
    }
    Change("CRowBasedOrviaProperties::SetPriority", priority, [priority](tagTemplate0& r) { r.priority = priority; });
}

int32_t CRowBasedOrviaProperties::GetJustification()
{
    return ReadField("CRowBasedOrviaProperties::GetJustification", 0,
                     [](const CLegacyRowBased& f) { return f.Justification(); });
}

void CRowBasedOrviaProperties::SetJustification(int32_t justification)
{
    if (!InRange(justification, 0, kMaxJustification)) {
        RunMember(this, ORVIA_PROPS_MEMBER("SetJustification"), [] {});
        return;
    }
    Change("CRowBasedOrviaProperties::SetJustification", justification,
           [justification](tagTemplate0& r) { r.justification = justification; });
}

bool CRowBasedOrviaProperties::GetOption(const char* logName, int32_t option)
{
    return ReadField(logName, 0, [option](const CLegacyRowBased& f) { return f.HasOption(option) ? 1 : 0; }) != 0;
}

void CRowBasedOrviaProperties::SetOption(const char* logName, int32_t option, bool on)
{
    Change(logName, on, [option, on](tagTemplate0& r) { r.options = on ? (r.options | option) : (r.options & ~option); });
}

bool CRowBasedOrviaProperties::GetWordWrap()
{
    return GetOption("CRowBasedOrviaProperties::GetWordWrap", tagTemplate0::kOptionWordWrap);
}

void CRowBasedOrviaProperties::SetWordWrap(bool on)
{
    SetOption("CRowBasedOrviaProperties::SetWordWrap", tagTemplate0::kOptionWordWrap, on);
    if (on)
        SetSizeToFit(false);
}

bool CRowBasedOrviaProperties::GetVLUpdateEnable()
{
    return ReadField("CRowBasedOrviaProperties::GetVLUpdateEnable", 0,
                     [](const CLegacyRowBased& f) { return f.RemoteUpdate() ? 1 : 0; })
           != 0;
}

void CRowBasedOrviaProperties::SetVLUpdateEnable(bool on)
{
    Change("CRowBasedOrviaProperties::SetVLUpdateEnable", on, [on](tagTemplate0& r) { r.remoteUpdate = on ? 1 : 0; });
}

bool CRowBasedOrviaProperties::GetExternalUpdateEnable()
{
    return ReadField("CRowBasedOrviaProperties::GetExternalUpdateEnable", 0,
                     [](const CLegacyRowBased& f) { return f.ExternalUpdate() ? 1 : 0; })
           != 0;
}

void CRowBasedOrviaProperties::SetExternalUpdateEnable(bool on)
{
    Change("CRowBasedOrviaProperties::SetExternalUpdateEnable", on,
           [on](tagTemplate0& r) { r.externalUpdate = on ? 1 : 0; });
    // Waiting for an external update means taking remote updates.
    if (on)
        SetVLUpdateEnable(true);
}

bool CRowBasedOrviaProperties::GetAllCaps()
{
    return ReadField("CRowBasedOrviaProperties::GetAllCaps", 0,
                     [](const CLegacyRowBased& f) { return f.AllCaps() ? 1 : 0; })
           != 0;
}

void CRowBasedOrviaProperties::SetAllCaps(bool on)
{
    Change("CRowBasedOrviaProperties::SetAllCaps", on, [on](tagTemplate0& r) { r.allCaps = on ? 1 : 0; });
}

bool CRowBasedOrviaProperties::GetEnableAutoFollow()
{
    return ReadField("CRowBasedOrviaProperties::GetEnableAutoFollow", 0,
                     [](const CLegacyRowBased& f) { return (f.FollowFlags() & kFollowOn) != 0 ? 1 : 0; })
           != 0;
}

void CRowBasedOrviaProperties::SetEnableAutoFollow(bool on)
{
    Change("CRowBasedOrviaProperties::SetEnableAutoFollow", on, [on](tagTemplate0& r) {
        r.autoFollow = on ? (r.autoFollow | kFollowOn) : (r.autoFollow & ~kFollowOn);
    });
}

int32_t CRowBasedOrviaProperties::GetAutoFollow()
{
    return ReadField("CRowBasedOrviaProperties::GetAutoFollow", 0,
                     [](const CLegacyRowBased& f) { return f.FollowSpacing(); });
}

void CRowBasedOrviaProperties::SetAutoFollow(int32_t spacing)
{
    Change("CRowBasedOrviaProperties::SetAutoFollow", spacing,
           [spacing](tagTemplate0& r) { r.autoFollowSpacing = spacing; });
}

void CRowBasedOrviaProperties::StartUpdate()
{
    RunMember(this, ORVIA_PROPS_MEMBER("StartUpdate"), [this] {
        ReachField([&](CWindow2D&, CLegacyRowBased& field) {
            m_record = tagTemplate0();
            field.FillSettings(m_record);
            m_pending = false;
        });
    });
}

void CRowBasedOrviaProperties::ApplyPending()
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!canvas)
        return; // kept for a later EndUpdate or the release
    // A program without windows never gets a view: the field takes the
    // record at once (the window lays it out without a render context).
    const bool viewOpen = canvas->HasActiveView();
    if (!viewOpen && !canvas->Windowless())
        return; // kept for a later EndUpdate or the release
    ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
        // The window is the edited one while its field takes the record.
        CWindow2D* edited = viewOpen ? canvas->ActiveTextWindow() : nullptr;
        if (viewOpen)
            canvas->ActivateTextWindow(&window);
        const bool refollow =
            (m_record.autoFollow & kFollowOn) != 0 && m_record.autoFollowSpacing != field.FollowSpacing();
        window.UpdateLegacy2D(&field, WithBatchSettings(field, m_record));
        if (refollow) {
            window.LegacyWindow().SetAutoFollowSpacing(&field, true, true);
            window.LegacyWindow().CheckAutoFollow(&field);
        }
        m_pending = false;
        if (edited && edited != &window)
            canvas->ActivateTextWindow(edited);
    });
}

void CRowBasedOrviaProperties::EndUpdate()
{
    RunMember(this, ORVIA_PROPS_MEMBER("EndUpdate"), [this] { ApplyPending(); });
}

#undef ORVIA_PROPS_MEMBER

} // namespace orvia::automation
