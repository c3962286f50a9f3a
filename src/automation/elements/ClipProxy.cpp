#include "automation/elements/ClipProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementKinds.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"

namespace orvia::automation {

namespace {

using ClipP = CClipProxy;

void AddRecordLong(CDispatchMap& map, const char* name, const char* getLog, const char* setLog,
                   int32_t (CClipData::*get)() const, void (*set)(CClipData&, int32_t))
{
    AddProperty<ClipP>(
        map, name, VT_I4,
        [=](ClipP& p) { return Variant::FromI4(p.ReadRecord(getLog, [get](const CClipData& c) { return (c.*get)(); })); },
        [=](ClipP& p, const Variant& v) {
            const auto value = static_cast<int32_t>(v.Int64());
            p.ChangeRecord(setLog, value, [set, value](CClipData& c) { set(c, value); });
        });
}

void AddRecordFlag(CDispatchMap& map, const char* name, const char* getLog, const char* setLog, uint32_t flag)
{
    AddProperty<ClipP>(
        map, name, VT_BOOL,
        [=](ClipP& p) { return Variant::FromBool(p.ReadRecord(getLog, [flag](const CClipData& c) { return c.TestFlags(flag) ? 1 : 0; }) != 0); },
        [=](ClipP& p, const Variant& v) {
            const bool on = v.Int64() != 0;
            p.ChangeRecord(setLog, on, [flag, on](CClipData& c) { c.SetFlags(flag, on); });
        });
}

void SetInPoint(CClipData& c, int32_t v) { c.SetClip(c.GetPort(), c.GetDeviceLabel(), v, c.GetOutPoint(), c.GetDuration()); }
void SetOutPoint(CClipData& c, int32_t v) { c.SetClip(c.GetPort(), c.GetDeviceLabel(), c.GetInPoint(), v, c.GetDuration()); }
void SetKeyDelay(CClipData& c, int32_t v) { c.SetKeyDelay(v); }
void SetAudioDelay(CClipData& c, int32_t v) { c.SetAudioDelay(v); }
void SetLoopFrame(CClipData& c, int32_t v) { c.SetLoopFrame(v); }

CDispatchMap MakeClipMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddReadOnly<ClipP>(map, "PortNumber", VT_I4, [](ClipP& p) {
        return Variant::FromI4(p.ReadRecord("CClipProxy::GetPortNumber", [](const CClipData& c) { return c.GetPort(); }));
    });
    AddReadOnly<ClipP>(map, "Duration", VT_I4, [](ClipP& p) {
        return Variant::FromI4(p.ReadRecord("CClipProxy::GetDuration", [](const CClipData& c) { return c.GetDuration(); }));
    });
    AddReadOnly<ClipP>(map, "HardwareType", VT_BSTR, [](ClipP& p) { return Variant::FromString(p.HardwareType()); });
    AddReadOnly<ClipP>(map, "ClipExists", VT_BOOL, [](ClipP& p) { return Variant::FromBool(p.ClipExists()); });
    DispatchMember loopFrame;
    loopFrame.name = QStringLiteral("EnableLoopFrame");
    loopFrame.kind = DispatchMemberKind::PropertyPut;
    loopFrame.result = VT_I4;
    loopFrame.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<ClipP&>(self).EnableLoopFrame(static_cast<int32_t>(value.Int64()));
    };
    map.Add(std::move(loopFrame));
    AddRecordLong(map, "InPoint", "CClipProxy::GetInPoint", "CClipProxy::SetInPoint", &CClipData::GetInPoint, &SetInPoint);
    AddRecordLong(map, "OutPoint", "CClipProxy::GetOutPoint", "CClipProxy::SetOutPoint", &CClipData::GetOutPoint,
                  &SetOutPoint);
    AddRecordLong(map, "KeyDelay", "CClipProxy::GetKeyDelay", "CClipProxy::SetKeyDelay", &CClipData::GetKeyDelay,
                  &SetKeyDelay);
    AddRecordLong(map, "AudioDelay", "CClipProxy::GetAudioDelay", "CClipProxy::SetAudioDelay",
                  &CClipData::GetAudioDelay, &SetAudioDelay);
    AddRecordLong(map, "LoopFrame", "CClipProxy::GetLoopFrame", "CClipProxy::SetLoopFrame", &CClipData::GetLoopFrame,
                  &SetLoopFrame);
    AddProperty<ClipP>(
        map, "AVIFile", VT_BSTR, [](ClipP& p) { return Variant::FromString(p.GetAVIFile()); },
        [](ClipP& p, const Variant& v) { p.SetAVIFile(v.String()); });
    AddProperty<ClipP>(
        map, "Loop", VT_BOOL,
        [](ClipP& p) {
            return Variant::FromBool(
                p.ReadRecord("CClipProxy::GetLoop", [](const CClipData& c) { return c.GetLoop() ? 1 : 0; }) != 0);
        },
        // A boolean parameter: TRUE arrives as 1.
        [](ClipP& p, const Variant& v) {
            p.SetLoop(v.BaseType() == VT_BOOL ? (v.Int64() != 0 ? 1 : 0) : static_cast<int32_t>(v.Int64()));
        });
    AddRecordFlag(map, "Audio", "CClipProxy::GetAudio", "CClipProxy::SetAudio", CClipData::kAudio);
    AddRecordFlag(map, "Video", "CClipProxy::GetVideo", "CClipProxy::SetVideo", CClipData::kVideo);
    AddProperty<ClipP>(
        map, "HoldOffUIUpdate", VT_BOOL, [](ClipP& p) { return Variant::FromBool(p.GetHoldOffUIUpdate()); },
        [](ClipP& p, const Variant& v) { p.SetHoldOffUIUpdate(v.Int64() != 0); });
    AddMethod<ClipP>(map, "CueNextClip", {}, VT_EMPTY, [](ClipP& p, DispatchCall&) {
        p.CueNextClip();
        return Variant();
    });
    AddMethod<ClipP>(map, "Play", {VT_VARIANT}, VT_EMPTY, [](ClipP& p, DispatchCall& c) {
        p.Play("CClipProxy::Play", c.Arg(0));
        return Variant();
    });
    AddMethod<ClipP>(map, "PlayIM", {VT_VARIANT}, VT_EMPTY, [](ClipP& p, DispatchCall& c) {
        p.Play("CClipProxy::PlayIM", c.Arg(0));
        return Variant();
    });
    AddMethod<ClipP>(map, "Stop", {}, VT_EMPTY, [](ClipP& p, DispatchCall&) {
        p.Stop();
        return Variant();
    });
    AddMethod<ClipP>(map, "GotoInPoint", {}, VT_EMPTY, [](ClipP& p, DispatchCall&) {
        p.GotoInPoint();
        return Variant();
    });
    AddMethod<ClipP>(map, "GotoFrame", {VT_I4}, VT_EMPTY, [](ClipP& p, DispatchCall& c) {
        p.GotoFrame(c.Long(0));
        return Variant();
    });
    AddMethod<ClipP>(map, "Load", {VT_BSTR, VT_BOOL, VT_BOOL, VT_BOOL, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY,
                     [](ClipP& p, DispatchCall& c) {
                         CClipProxy::LoadRequest request;
                         request.file = c.Text(0);
                         request.loop = c.Bool(1);
                         request.audio = c.Bool(2);
                         request.video = c.Bool(3);
                         request.inPoint = c.Long(4);
                         request.outPoint = c.Long(5);
                         request.filler = c.Long(6);
                         request.matteDelay = c.Long(7);
                         request.audioDelay = c.Long(8);
                         p.Load(request);
                         return Variant();
                     });
    AddMethod<ClipP>(map, "LoadCurrent", {}, VT_BOOL,
                     [](ClipP& p, DispatchCall&) { return Variant::FromBool(p.LoadCurrent()); });
    AddMethod<ClipP>(map, "RebuildFG", {}, VT_EMPTY, [](ClipP& p, DispatchCall&) {
        p.RebuildFG();
        return Variant();
    });
    return map;
}

} // namespace

#define ORVIA_CLIP_MEMBER(name) "CClipProxy::" name, EntryLine("CClipProxy::" name, this)

CClipProxy::CClipProxy(CPrimitive* primitive, CNode* node) : CElementProxy(primitive, node)
{
    m_kind = elementkind::kClip;
}

const CDispatchMap& CClipProxy::Map()
{
    static const CDispatchMap map = MakeClipMap();
    return map;
}

template <class Result, class Body>
Result CClipProxy::WithClip(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& primitive) {
        auto* clip = dynamic_cast<CClipPrimitive*>(&primitive);
        return clip ? static_cast<Result>(body(*clip)) : empty;
    });
}

void CClipProxy::NotifyChange()
{
    if (m_holdOffUIUpdate)
        return;
    ReachElement([](CPrimitive*, CNode* node) { RefreshElementViews(node, kChangeClip, kChangeArgument); });
}

int32_t CClipProxy::ReadRecord(const char* logName, const std::function<int32_t(const CClipData&)>& read)
{
    return RunMember(this, logName, EntryLine(logName, this),
                     [&] { return WithClip(0, [&](CClipPrimitive& clip) { return read(clip.GetClip()); }); });
}

void CClipProxy::ChangeRecord(const char* logName, int32_t value, const std::function<void(CClipData&)>& change)
{
    RunMember(this, logName, EntryLine(logName, this, QString::asprintf(",%d", value)), [&] {
        const bool changed = WithClip(false, [&](CClipPrimitive& clip) {
            CClipData record = clip.GetClip();
            change(record);
            clip.SetClip(record);
            return true;
        });
        if (changed)
            NotifyChange();
    });
}

QString CClipProxy::HardwareType()
{
    return RunMember(this, ORVIA_CLIP_MEMBER("GetHardwareType"), [this] {
        return WithClip(QString(), [](CClipPrimitive& clip) { return QString::fromStdString(clip.GetClip().GetDeviceName()); });
    });
}

bool CClipProxy::ClipExists()
{
    return RunMember(this, ORVIA_CLIP_MEMBER("GetClipExists"), [this] {
        return WithClip(false, [](CClipPrimitive& clip) { return CClipData(clip.GetClip()).IsClipPresent(); });
    });
}

void CClipProxy::EnableLoopFrame(int32_t frame)
{
    RunMember(this, "CClipProxy::SetEnableLoopFrame",
              EntryLine("CClipProxy::SetEnableLoopFrame", this, QString::asprintf(",%d", frame)), [&] {
                  const bool changed = WithClip(false, [&](CClipPrimitive& clip) {
                      CClipData record = clip.GetClip();
                      const bool inside = frame > record.GetInPoint() && frame < record.GetOutPoint();
                      if (frame != 0 && !inside) {
                          orvia::ServiceOrDefault<PromptService>().Ask(PromptRequest::FromType(
                              QStringLiteral("Loop frame must be within start and end points of clip"), MB_OK));
                      }
                      // The clip loops from that frame (0: its in point) on its device.
                      record.SetLoop(true);
                      record.SetLoopFrame(frame);
                      clip.SetClip(record);
                      clip.ResetCue();
                      clip.CueClip();
                      return true;
                  });
                  if (changed)
                      NotifyChange();
              });
}

QString CClipProxy::GetAVIFile()
{
    return RunMember(this, ORVIA_CLIP_MEMBER("GetAVIFile"), [this] {
        return WithClip(QString(), [](CClipPrimitive& clip) { return QString::fromStdString(clip.GetClip().GetClipName()); });
    });
}

void CClipProxy::SetAVIFile(const QString& file)
{
    RunMember(this, ORVIA_CLIP_MEMBER("SetAVIFile"), [&] {
        const std::string name = file.toLocal8Bit().toStdString();
        const bool changed = WithClip(false, [&](CClipPrimitive& clip) {
            CClipData record = clip.GetClip();
            record.SetClipName(name);
            clip.SetClip(record);
            return true;
        });
        if (changed)
            NotifyChange();
    });
}

void CClipProxy::SetLoop(int32_t loop)
{
    // Only 1 loops: a script's TRUE (-1) inside a variant is no loop here,
    // as clip objects have always taken it.
    RunMember(this, "CClipProxy::SetLoop", EntryLine("CClipProxy::SetLoop", this, QString::asprintf(",%d", loop)), [&] {
        const bool changed = WithClip(false, [&](CClipPrimitive& clip) {
            CClipData record = clip.GetClip();
            record.SetLoop(loop == 1);
            clip.SetClip(record);
            return true;
        });
        if (changed)
            NotifyChange();
    });
}

void CClipProxy::SetHoldOffUIUpdate(bool holdOff)
{
    RunMember(this, ORVIA_CLIP_MEMBER("SetHoldOffUIUpdate"), [&] { m_holdOffUIUpdate = holdOff; });
}

void CClipProxy::CueNextClip()
{
    RunMember(this, ORVIA_CLIP_MEMBER("CueNextClip"), [this] {
        WithClip(false, [](CClipPrimitive& clip) {
            CClipPrimitive* next = clip.GetNextClipPrimitive();
            return next && next->CueClip();
        });
    });
}

void CClipProxy::Play(const char* logName, const Variant& startFrame)
{
    const Variant& value = startFrame.IsByRef() && startFrame.ByRef() ? *startFrame.ByRef() : startFrame;
    // Nothing given (empty, or the missing-argument error) plays from the in point.
    const bool none = value.BaseType() == VT_EMPTY || value.IsMissing();
    const int32_t frame = none ? -1 : static_cast<int32_t>(value.Int64());
    RunMember(this, logName, EntryLine(logName, this, QString::asprintf(",%d", frame)),
              [&] { WithClip(false, [&](CClipPrimitive& clip) { return clip.PlayFrom(frame, 0); }); });
}

void CClipProxy::Stop()
{
    RunMember(this, ORVIA_CLIP_MEMBER("Stop"), [this] {
        if (WithClip(false, [](CClipPrimitive& clip) {
                clip.ResetCue();
                return true;
            }))
            NotifyChange();
    });
}

void CClipProxy::GotoInPoint()
{
    RunMember(this, ORVIA_CLIP_MEMBER("GotoInPoint"), [this] {
        if (WithClip(false, [](CClipPrimitive& clip) {
                CClipData(clip.GetClip()).Cue();
                return true;
            }))
            NotifyChange();
    });
}

void CClipProxy::GotoFrame(int32_t offset)
{
    RunMember(this, "CClipProxy::GotoFrame", EntryLine("CClipProxy::GotoFrame", this, QString::asprintf(",%d", offset)),
              [&] {
                  if (WithClip(false, [&](CClipPrimitive& clip) {
                          CClipData(clip.GetClip()).CueAt(offset);
                          return true;
                      }))
                      NotifyChange();
              });
}

void CClipProxy::Load(const LoadRequest& request)
{
    RunMember(this, ORVIA_CLIP_MEMBER("Load"), [&] {
        const bool changed = WithClip(false, [&](CClipPrimitive& clip) {
            CClipData record = clip.GetClip();
            record.SetClipName(request.file.toLocal8Bit().toStdString());
            record.SetFlags(CClipData::kLoop, request.loop);
            record.SetFlags(CClipData::kAudio, request.audio);
            record.SetFlags(CClipData::kVideo, request.video);
            record.SetClip(record.GetPort(), record.GetDeviceLabel(), request.inPoint, request.outPoint,
                           record.GetDuration());
            record.SetKeyDelay(request.matteDelay);
            record.SetAudioDelay(request.audioDelay);
            clip.SetClip(record);
            // The device takes the clip at once: cued afresh.
            clip.ResetCue();
            clip.CueClip();
            return true;
        });
        if (changed)
            NotifyChange();
    });
}

bool CClipProxy::LoadCurrent()
{
    return RunMember(this, ORVIA_CLIP_MEMBER("LoadCurrent"), [this] {
        return WithClip(false, [](CClipPrimitive& clip) {
            CClipData once = clip.GetClip();
            once.SetLoop(false);
            return once.Cue();
        });
    });
}

void CClipProxy::RebuildFG()
{
    // The device's answer is not the script's: only the clip player board
    // rebuilds anything.
    RunMember(this, ORVIA_CLIP_MEMBER("RebuildFG"), [this] {
        if (WithClip(false, [](CClipPrimitive& clip) {
                clip.GetClip().RebuildFilterGraph();
                return true;
            }))
            NotifyChange();
    });
}

#undef ORVIA_CLIP_MEMBER

} // namespace orvia::automation
