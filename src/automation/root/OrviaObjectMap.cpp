// The root object's member table, in the order that gives each member its
// id (its row number). Members not built yet answer their empty result; the
// note beside each names what it waits for.

#include "automation/root/OrviaObject.h"

#include "automation/ports/CustomFrames.h"

#include "platform/dispatch/DispatchMap.h"

#include <functional>

namespace orvia::automation {

namespace {

using RootGetter = std::function<Variant(COrviaObject&, DispatchCall&)>;
using RootSetter = std::function<void(COrviaObject&, DispatchCall&, const Variant&)>;

void Built(CDispatchMap& map, const char* name, DispatchMemberKind kind, std::vector<VARTYPE> parameters,
           VARTYPE result, RootGetter get, RootSetter put)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = kind;
    member.parameters = std::move(parameters);
    member.result = result;
    if (get) {
        member.get = [get](CDispatchObject& self, DispatchCall& call) {
            return get(static_cast<COrviaObject&>(self), call);
        };
    }
    if (put) {
        member.put = [put](CDispatchObject& self, DispatchCall& call, const Variant& value) {
            put(static_cast<COrviaObject&>(self), call, value);
        };
    }
    map.Add(std::move(member));
}

CDispatchMap MakeRootMap()
{
    CDispatchMap map;
    // 1
    Built(map, "Status", DispatchMemberKind::PropertyPut, {}, VT_BSTR, nullptr, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetStatus(v.String()); });
    // 2
    Built(map, "ActiveCanvas", DispatchMemberKind::PropertyGet, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.GetActiveCanvas()); }, nullptr);
    // 3
    Built(map, "Wait", DispatchMemberKind::Method, {VT_I2}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.Wait(static_cast<int16_t>(c.Long(0))); return Variant(); }, nullptr);
    // 4
    Built(map, "Open", DispatchMemberKind::Method, {VT_BSTR, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.Open(c.Text(0), c.Arg(1)); return Variant(); }, nullptr);
    // 5
    Built(map, "FileSelect", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_BSTR, [](COrviaObject& o, DispatchCall& c) { return Variant::FromString(o.FileSelect(c.Arg(0), c.Arg(1))); }, nullptr);
    // 6
    Built(map, "Record", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.Record(); return Variant(); }, nullptr);
    // 7
    Built(map, "Read", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.Read(c.Arg(0), c.Arg(1)); return Variant(); }, nullptr);
    // 8
    Built(map, "ReadNext", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.ReadNext(); return Variant(); }, nullptr);
    // 9
    Built(map, "ReadPrev", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.ReadPrev(); return Variant(); }, nullptr);
    // 10
    Built(map, "FontKey", DispatchMemberKind::Method, {VT_BSTR}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.FontKey(c.Text(0)); return Variant(); }, nullptr);
    // 11
    Built(map, "ColorKey", DispatchMemberKind::Method, {VT_BSTR}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.ColorKey(c.Text(0)); return Variant(); }, nullptr);
    // 12
    Built(map, "ActivateFrame", DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.ActivateFrame(c.Text(0))); }, nullptr);
    // 13
    Built(map, "AltRecord", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.AltRecord(); return Variant(); }, nullptr);
    // 14
    Built(map, "CtrlRecord", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.CtrlRecord(c.Arg(0), c.Arg(1))); }, nullptr);
    // 15
    Built(map, "VLCommand", DispatchMemberKind::Method, {VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.VLCommand(c.Narrow(0))); }, nullptr);
    // 16
    Built(map, "ExecuteMacro", DispatchMemberKind::Method, {VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.ExecuteMacro(c.Text(0))); }, nullptr);
    // 17
    Built(map, "ExecuteEmbeddedMacro", DispatchMemberKind::Method, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.ExecuteEmbeddedMacro()); }, nullptr);
    // 18
    Built(map, "RegisterMenuItem", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.RegisterMenuItem(c.Text(0), c.Text(1), c.Text(2))); }, nullptr);
    // 19
    Built(map, "RegisterObject", DispatchMemberKind::Method, {VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.RegisterObject(c.Text(0))); }, nullptr);
    // 20
    Built(map, "RegisterObjectEventHandler", DispatchMemberKind::Method, {VT_BSTR, VT_I4, VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.RegisterObjectEventHandler(c.Text(0), c.Long(1), c.Text(2))); }, nullptr);
    // 21
    Built(map, "RegisterObjectProperty", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_I4, VT_BSTR, VT_VARIANT, VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.RegisterObjectProperty(c.Text(0), c.Text(1), c.Long(2), c.Text(3), c.Arg(4), c.Text(5))); }, nullptr);
    // 22
    Built(map, "RegisterObjectPropertyEditor", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.RegisterObjectPropertyEditor(c.Text(0), c.Text(1), c.Arg(2))); }, nullptr);
    // 23
    Built(map, "UnregisterAll", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.UnregisterAll(); return Variant(); }, nullptr);
    Built(map, "Browsers", DispatchMemberKind::PropertyGet, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.Browsers()); }, nullptr); // 24
    // 25
    Built(map, "FontBrowser", DispatchMemberKind::PropertyGet, {}, VT_BSTR, [](COrviaObject& o, DispatchCall&) { return Variant::FromString(o.FontBrowser()); }, nullptr);
    // 26
    Built(map, "SaveAs", DispatchMemberKind::Method, {VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SaveAs(c.Arg(0)); return Variant(); }, nullptr);
    // 27
    Built(map, "ShowInBrowser", DispatchMemberKind::Method, {VT_BSTR}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.ShowInBrowser(c.Text(0)); return Variant(); }, nullptr);
    // 28
    Built(map, "Image", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.Image()); }, nullptr);
    // 29
    Built(map, "Plugins", DispatchMemberKind::Method, {VT_VARIANT}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.Plugins(c.Arg(0))); }, nullptr);
    // 30
    Built(map, "DrawList", DispatchMemberKind::Method, {VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.DrawList(c.Arg(0)); return Variant(); }, nullptr);
    // 31
    Built(map, "CustomProperties", DispatchMemberKind::Method, {VT_BSTR}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.CustomProperties(c.Text(0))); }, nullptr);
    // 32
    Built(map, "Namespace", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.Namespace(c.Long(0))); }, nullptr);
    // 33
    Built(map, "Message", DispatchMemberKind::Property, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetMessage()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetMessage(static_cast<int32_t>(v.Int64())); });
    // 34
    Built(map, "MessagePath", DispatchMemberKind::Property, {}, VT_VARIANT, [](COrviaObject& o, DispatchCall&) { return o.GetMessagePath(); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetMessagePath(v); });
    // 35
    Built(map, "MessageType", DispatchMemberKind::Method, {VT_I4}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.MessageType(c.Long(0))); }, nullptr);
    // 36
    Built(map, "OpenPlaylist", DispatchMemberKind::Method, {VT_BSTR}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.OpenPlaylist(c.Text(0))); }, nullptr);
    // 37
    Built(map, "ActivePlaylist", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.ActivePlaylist()); }, nullptr);
    // 38
    Built(map, "CreatePlaylist", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.CreatePlaylist()); }, nullptr);
    // 39
    Built(map, "CreateCustomPlaylist", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.CreateCustomPlaylist(c.Text(0), c.Text(1), c.Arg(2))); }, nullptr);
    // 40
    Built(map, "FontNames", DispatchMemberKind::PropertyGet, {}, VT_BSTR, [](COrviaObject& o, DispatchCall&) { return Variant::FromString(o.FontNames()); }, nullptr);
    // 41
    Built(map, "FontBar", DispatchMemberKind::PropertyGet, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.FontBar()); }, nullptr);
    // 42
    Built(map, "Palettes", DispatchMemberKind::PropertyGet, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.Palettes()); }, nullptr);
    // 43
    Built(map, "ReadVaranox", DispatchMemberKind::Method, {VT_BSTR, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.ReadVaranox(c.Text(0), c.Arg(1))); }, nullptr);
    // 44
    Built(map, "Version", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.Version()); }, nullptr);
    // 45
    Built(map, "CloseWindow", DispatchMemberKind::Method, {VT_BSTR}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.CloseWindow(c.Text(0)); return Variant(); }, nullptr);
    // 46
    Built(map, "NamespaceCount", DispatchMemberKind::PropertyGet, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.NamespaceCount()); }, nullptr);
    // 47
    Built(map, "MDIFrame", DispatchMemberKind::Method, {VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) {
        CustomFrameRequest request;
        request.caption = c.Text(0);
        request.x = c.Long(1);
        request.y = c.Long(2);
        request.width = c.Long(3);
        request.height = c.Long(4);
        request.maxWidth = c.Long(5);
        request.maxHeight = c.Long(6);
        request.minWidth = c.Long(7);
        request.minHeight = c.Long(8);
        request.progId = c.Text(9);
        return Variant::FromI4(o.MDIFrame(request)); }, nullptr);
    // 48
    Built(map, "MDIFrameControl", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.MDIFrameControl(c.Long(0))); }, nullptr);
    // 49
    Built(map, "SaveSerialized", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.SaveSerialized(c.Text(0), c.Text(1), c.MutableArg(2), c.Arg(3))); }, nullptr);
    // 50
    Built(map, "GetSerialized", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_BYREF | VT_VARIANT, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.GetSerialized(c.Text(0), c.Text(1), c.Arg(2), c.Arg(3))); }, nullptr);
    // 51
    Built(map, "HasSerialized", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.HasSerialized(c.Text(0), c.Text(1))); }, nullptr);
    // 52
    Built(map, "GetRegistry", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_VARIANT, [](COrviaObject& o, DispatchCall& c) { return o.GetRegistry(c.Text(0), c.Text(1), c.Arg(2)); }, nullptr);
    // 53
    Built(map, "SetRegistry", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SetRegistry(c.Text(0), c.Text(1), c.Arg(2)); return Variant(); }, nullptr);
    // 54
    Built(map, "ActiveFrameBuffer", DispatchMemberKind::Property, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetActiveFrameBuffer()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetActiveFrameBuffer(static_cast<int32_t>(v.Int64())); });
    // 55
    Built(map, "FrameBuffers", DispatchMemberKind::PropertyGet, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetFrameBuffers()); }, nullptr);
    Built(map, "FrameBuffer", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.FrameBuffer(c.Long(0))); }, nullptr);
    // 57
    Built(map, "FrameBufferScene", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.FrameBufferScene(c.Long(0))); }, nullptr);
    // 58
    Built(map, "SetPropertyManager", DispatchMemberKind::PropertyPut, {}, VT_I4, nullptr, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetPropertyManager(static_cast<int32_t>(v.Int64())); });
    // 59
    Built(map, "TransferView", DispatchMemberKind::Method, {VT_I4}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.TransferView(c.Long(0)); return Variant(); }, nullptr);
    // 60
    Built(map, "FrameBufferPlaying", DispatchMemberKind::Method, {VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.FrameBufferPlaying(c.Long(0))); }, nullptr);
    // 61
    Built(map, "WaitForNextFrame", DispatchMemberKind::Method, {VT_I4}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.WaitForNextFrame(c.Long(0))); }, nullptr);
    // 62
    Built(map, "FrameBufferPlayingHw", DispatchMemberKind::Method, {VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.FrameBufferPlayingHw(c.Long(0))); }, nullptr);
    // 63
    Built(map, "PlayListPlaying", DispatchMemberKind::PropertyGet, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.PlayListPlaying()); }, nullptr);
    // 64
    Built(map, "GetComponents", DispatchMemberKind::Method, {VT_I4}, VT_BSTR, [](COrviaObject& o, DispatchCall& c) { return Variant::FromString(o.GetComponents(c.Long(0))); }, nullptr);
    // 65
    Built(map, "SetupChannel", DispatchMemberKind::Method, {VT_I4, VT_BSTR, VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.SetupChannel(c.Long(0), c.Narrow(1), c.Long(2))); }, nullptr);
    // 66
    Built(map, "FileSaveAddsToBrowser", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetFileSaveAddsToBrowser()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetFileSaveAddsToBrowser(v.Int64() != 0); });
    // 67
    Built(map, "MessageGUID", DispatchMemberKind::Property, {}, VT_BSTR, [](COrviaObject& o, DispatchCall&) { return Variant::FromString(o.GetMessageGUID()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetMessageGUID(v.String()); });
    // 68
    Built(map, "GetMessageData", DispatchMemberKind::Method, {VT_VARIANT}, VT_VARIANT, [](COrviaObject& o, DispatchCall& c) { return o.GetMessageData(c.Arg(0)); }, nullptr);
    // 69
    Built(map, "WriteMessageData", DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.WriteMessageData(c.Text(0))); }, nullptr);
    // 70
    Built(map, "SetMessageData", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SetMessageData(c.Arg(0), c.Arg(1)); return Variant(); }, nullptr);
    // 71
    Built(map, "SetCGPlugin", DispatchMemberKind::Method, {VT_DISPATCH}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SetCGPlugin(c.Arg(0)); return Variant(); }, nullptr);
    // 72
    Built(map, "AdvancedMode", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetAdvancedMode()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetAdvancedMode(v.Int64() != 0); });
    // 73
    Built(map, "BasicModeSize", DispatchMemberKind::Method, {VT_I4, VT_I4, VT_I4, VT_I4, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.BasicModeSize(c.Long(0), c.Long(1), c.Long(2), c.Long(3), c.Arg(4)); return Variant(); }, nullptr);
    // 74
    Built(map, "StartUpStatus", DispatchMemberKind::PropertyGet, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.StartUpStatus()); }, nullptr);
    // 75
    Built(map, "GL", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.GetGL(c.Long(0))); }, nullptr);
    // 76
    Built(map, "LastCGRead", DispatchMemberKind::Property, {}, VT_VARIANT, [](COrviaObject& o, DispatchCall&) { return o.GetLastCGRead(); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetLastCGRead(v); });
    // 77
    Built(map, "AdvancedModeSave", DispatchMemberKind::PropertyGet, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetAdvancedModeSave()); }, nullptr);
    // 78
    Built(map, "ClientHWND", DispatchMemberKind::PropertyPut, {}, VT_I4, nullptr, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetClientHWND(static_cast<int32_t>(v.Int64())); });
    // 79
    Built(map, "FrameRate", DispatchMemberKind::Property, {}, VT_R4, [](COrviaObject& o, DispatchCall&) { return Variant::FromR4(o.GetFrameRate()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetFrameRate(static_cast<float>(v.Real())); });
    // 80
    Built(map, "RunAdvancedMode", DispatchMemberKind::Method, {VT_BSTR}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.RunAdvancedMode(c.Text(0)); return Variant(); }, nullptr);
    // 81
    Built(map, "VideoCapture", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.VideoCapture()); }, nullptr);
    // 82
    Built(map, "ConfigureHw", DispatchMemberKind::Method, {VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.ConfigureHw(c.Arg(0)); return Variant(); }, nullptr);
    // 83
    Built(map, "Preferences", DispatchMemberKind::PropertyGet, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.Preferences()); }, nullptr);
    // 84
    Built(map, "ExecuteLECommand", DispatchMemberKind::Method, {VT_BSTR, VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.ExecuteLECommand(c.Narrow(0), c.Long(1))); }, nullptr);
    // 85
    Built(map, "TriggerGPI", DispatchMemberKind::Method, {VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.TriggerGPI(c.Long(0))); }, nullptr);
    // 86
    Built(map, "IsDeviceAvailable", DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.IsDeviceAvailable(c.Narrow(0))); }, nullptr);
    // 87
    Built(map, "Properties", DispatchMemberKind::IndexedProperty, {VT_BSTR}, VT_VARIANT, [](COrviaObject& o, DispatchCall& c) { return o.GetProperty(c.Narrow(0)); }, [](COrviaObject& o, DispatchCall& c, const Variant& v) { o.SetProperty(c.Narrow(0), v); });
    // 88
    Built(map, "InputLangChange", DispatchMemberKind::Method, {VT_I4, VT_I4}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.InputLangChange(c.Long(0), c.Long(1))); }, nullptr);
    // 89
    Built(map, "RTLMode", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetRTLMode()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetRTLMode(static_cast<int32_t>(v.Int64())); });
    // 90
    Built(map, "AcquirePlaylistCS", DispatchMemberKind::Method, {VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.AcquirePlaylistCS(c.Long(0))); }, nullptr);
    // 91
    Built(map, "ReleasePlaylistCS", DispatchMemberKind::Method, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.ReleasePlaylistCS()); }, nullptr);
    // 92
    Built(map, "GetPlaylistLock", DispatchMemberKind::Method, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetPlaylistLock()); }, nullptr);
    // 93
    Built(map, "GetNextIDForCS", DispatchMemberKind::Method, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetNextIDForCS()); }, nullptr);
    // 94
    Built(map, "LoggingMode", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetLoggingMode()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetLoggingMode(static_cast<int32_t>(v.Int64()) != 0); });
    // 95
    Built(map, "LogFile", DispatchMemberKind::Method, {VT_VARIANT}, VT_BSTR, [](COrviaObject& o, DispatchCall& c) { return Variant::FromString(o.LogFile(c.Arg(0))); }, nullptr);
    // 96
    Built(map, "GetScene", DispatchMemberKind::Method, {VT_I4}, VT_DISPATCH, [](COrviaObject& o, DispatchCall& c) { return DispatchValue(o.GetScene(c.Long(0))); }, nullptr);
    // 97
    Built(map, "XMLUpdate", DispatchMemberKind::Method, {VT_I4, VT_VARIANT}, VT_ERROR, [](COrviaObject& o, DispatchCall& c) { return Variant::FromError(static_cast<HRESULT>(o.XMLUpdate(c.Long(0), c.Arg(1)))); }, nullptr);
    // 98
    Built(map, "XMLError", DispatchMemberKind::Method, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.XMLError()); }, nullptr);
    // 99
    Built(map, "XMLErrorString", DispatchMemberKind::Method, {}, VT_BSTR, [](COrviaObject& o, DispatchCall&) { return Variant::FromString(o.XMLErrorString()); }, nullptr);
    // 100
    Built(map, "OpenBrowser", DispatchMemberKind::Method, {VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.OpenBrowser(c.Arg(0))); }, nullptr);
    // 101
    Built(map, "GetProperty", DispatchMemberKind::Method, {VT_BSTR}, VT_VARIANT, [](COrviaObject& o, DispatchCall& c) { return o.GetProperty(c.Narrow(0)); }, nullptr);
    // 102
    Built(map, "SetProperty", DispatchMemberKind::Method, {VT_BSTR, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SetProperty(c.Narrow(0), c.Arg(1)); return Variant(); }, nullptr);
    // 103
    Built(map, "UnicodeOnly", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetUnicodeOnly()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetUnicodeOnly(static_cast<int32_t>(v.Int64())); });
    // 104
    Built(map, "ComplexScripting", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetComplexScripting()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetComplexScripting(static_cast<int32_t>(v.Int64())); });
    // 105
    Built(map, "DigitSubstitution", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetDigitSubstitution()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetDigitSubstitution(static_cast<int32_t>(v.Int64())); });
    // 106
    Built(map, "SupportEmbeddedCommands", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetSupportEmbeddedCommands()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetSupportEmbeddedCommands(static_cast<int32_t>(v.Int64())); });
    // 107
    Built(map, "MessageReset", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetMessageReset()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetMessageReset(v.Int64() != 0); });
    // 108
    Built(map, "LogMessage", DispatchMemberKind::Method, {VT_BSTR, VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.LogMessage(c.Narrow(0), c.Long(1))); }, nullptr);
    // 109
    Built(map, "MessageBrowser", DispatchMemberKind::PropertyGet, {}, VT_BSTR, [](COrviaObject& o, DispatchCall&) { return Variant::FromString(o.MessageBrowser()); }, nullptr);
    // 110
    Built(map, "LogCaseMessage", DispatchMemberKind::Method, {VT_I4, VT_BSTR, VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.LogCaseMessage(c.Long(0), c.Narrow(1), c.Narrow(2))); }, nullptr);
    // 111
    Built(map, "DefaultPath", DispatchMemberKind::IndexedProperty, {VT_BSTR}, VT_VARIANT, [](COrviaObject& o, DispatchCall& c) { return o.GetDefaultPath(c.Text(0)); }, [](COrviaObject& o, DispatchCall& c, const Variant& v) { o.SetDefaultPath(c.Text(0), v); });
    // 112
    Built(map, "CreateTextureSource", DispatchMemberKind::Method, {VT_BSTR, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.CreateTextureSource(c.Text(0), c.Arg(1))); }, nullptr);
    // 113
    Built(map, "InputTextureNames", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.InputTextureNames(c.Text(0), c.Text(1), c.Arg(2)); return Variant(); }, nullptr);
    // 114
    Built(map, "VLTransmit", DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.VLTransmit(c.Narrow(0))); }, nullptr);
    // 115
    Built(map, "ReleasePause", DispatchMemberKind::Method, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.ReleasePause()); }, nullptr);
    // 116
    Built(map, "SetForeground", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.SetForeground(); return Variant(); }, nullptr);
    // 117
    Built(map, "VLCommandUnicode", DispatchMemberKind::Method, {VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.VLCommandUnicode(c.Arg(0))); }, nullptr);
    // 118
    Built(map, "SetTextureSourceProperty", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.SetTextureSourceProperty(c.Text(0), c.Text(1), c.Arg(2))); }, nullptr);
    // 119
    Built(map, "UseAlphanumericMessaging", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetUseAlphanumericMessaging()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetUseAlphanumericMessaging(v.Int64() != 0); });
    // 120
    Built(map, "AlphanumericMessage", DispatchMemberKind::Property, {}, VT_VARIANT, [](COrviaObject& o, DispatchCall&) { return o.GetAlphanumericMessage(); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetAlphanumericMessage(v); });
    // 121
    Built(map, "NextAlphanumericMessage", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.NextAlphanumericMessage(); return Variant(); }, nullptr);
    // 122
    Built(map, "PrevAlphanumericMessage", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.PrevAlphanumericMessage(); return Variant(); }, nullptr);
    // 123
    Built(map, "RegisterFileType", DispatchMemberKind::Method, {VT_BSTR, VT_BSTR, VT_BSTR}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.RegisterFileType(c.Text(0), c.Text(1), c.Text(2))); }, nullptr);
    // 124
    Built(map, "VirtualOutputState", DispatchMemberKind::Property, {}, VT_BOOL, [](COrviaObject& o, DispatchCall&) { return Variant::FromBool(o.GetVirtualOutputState()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetVirtualOutputState(v.Int64() != 0); });
    // 125
    Built(map, "SetTouchMode", DispatchMemberKind::Method, {VT_BOOL}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SetTouchMode(c.Bool(0)); return Variant(); }, nullptr);
    // 126
    Built(map, "Convergence", DispatchMemberKind::Property, {}, VT_R4, [](COrviaObject& o, DispatchCall&) { return Variant::FromR4(o.GetConvergence()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetConvergence(static_cast<float>(v.Real())); });
    // 127
    Built(map, "InterocularDistance", DispatchMemberKind::Property, {}, VT_R4, [](COrviaObject& o, DispatchCall&) { return Variant::FromR4(o.GetInterocularDistance()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetInterocularDistance(static_cast<float>(v.Real())); });
    // 128
    Built(map, "ConfigureMenu", DispatchMemberKind::Method, {VT_VARIANT}, VT_ERROR, [](COrviaObject& o, DispatchCall& c) { return Variant::FromError(static_cast<HRESULT>(o.ConfigureMenu(c.Arg(0)))); }, nullptr);
    // 129
    Built(map, "MemoryDiagnostic", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.MemoryDiagnostic(c.Arg(0), c.Arg(1))); }, nullptr);
    // 130
    Built(map, "SaveAsRange", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_EMPTY, [](COrviaObject& o, DispatchCall& c) { o.SaveAsRange(c.Arg(0), c.Arg(1), c.Arg(2)); return Variant(); }, nullptr);
    // 131
    Built(map, "InstallFont", DispatchMemberKind::Method, {VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.InstallFont(c.Arg(0))); }, nullptr);
    // 132
    Built(map, "UninstallFont", DispatchMemberKind::Method, {VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.UninstallFont(c.Arg(0))); }, nullptr);
    // 133
    Built(map, "GenerateMemoryReport", DispatchMemberKind::Method, {}, VT_EMPTY, [](COrviaObject& o, DispatchCall&) { o.GenerateMemoryReport(); return Variant(); }, nullptr);
    // 134
    Built(map, "ClientProcess", DispatchMemberKind::Method, {VT_I4}, VT_BOOL, [](COrviaObject& o, DispatchCall& c) { return Variant::FromBool(o.ClientProcess(c.Long(0))); }, nullptr);
    // 135
    Built(map, "ServerProcess", DispatchMemberKind::PropertyGet, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.ServerProcess()); }, nullptr);
    // 136
    Built(map, "VLOrderScheme", DispatchMemberKind::Property, {}, VT_I4, [](COrviaObject& o, DispatchCall&) { return Variant::FromI4(o.GetVLOrderScheme()); }, [](COrviaObject& o, DispatchCall&, const Variant& v) { o.SetVLOrderScheme(static_cast<int32_t>(v.Int64())); });
    // 137
    Built(map, "TranslateError", DispatchMemberKind::Method, {VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.TranslateError(c.Arg(0))); }, nullptr);
    // 138
    Built(map, "TriggerGPO", DispatchMemberKind::Method, {VT_VARIANT, VT_VARIANT}, VT_I4, [](COrviaObject& o, DispatchCall& c) { return Variant::FromI4(o.TriggerGPO(c.Arg(0), c.Arg(1))); }, nullptr);
    // 139
    Built(map, "GetParameterList", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.GetParameterList()); }, nullptr);
    // 140
    Built(map, "ParameterList", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.NewParameterList()); }, nullptr);
    // 141
    Built(map, "Parameter", DispatchMemberKind::Method, {}, VT_DISPATCH, [](COrviaObject& o, DispatchCall&) { return DispatchValue(o.NewParameter()); }, nullptr);
    return map;
}

} // namespace

const CDispatchMap& COrviaObject::Map()
{
    static const CDispatchMap map = MakeRootMap();
    return map;
}

} // namespace orvia::automation
