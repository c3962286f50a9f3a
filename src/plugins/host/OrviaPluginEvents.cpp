// The per-plug-in calls of the broadcasts: each is logged on channel
// "Plugin" around the call, catches the plug-in's exception on its own (so
// one failing plug-in never stops the others) and follows the thread rule.

#include "plugins/host/OrviaPlugin.h"

#include "output/ports/OutputPlugins.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginLog.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"

namespace orvia::plugins {

namespace {


// Window message numbers of the canvas mouse.
constexpr uint32_t kMouseMove = 512;
constexpr uint32_t kLeftButtonDown = 513;
constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kRightButtonDown = 516;
constexpr uint32_t kRightButtonUp = 517;

QByteArray Utf8(const QString& text) { return text.toUtf8(); }


} // namespace

bool COrviaPlugin::Event(int32_t id)
{
    const DISPID method = m_ids[kOrviaEvent];
    if (method == -1)
        return false;
    const QByteArray title = Utf8(m_title);
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::Event(%d) to %s", id, title.constData());
    PluginArguments arguments;
    arguments.Integer(id);
    const Reply reply = Call(method, arguments, QStringLiteral("Event %1").arg(id));
    if (reply.refused)
        return false;
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::Event(%d) to %s caused exception", id,
                                title.constData());
        return false;
    }
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::Event(%d) to %s", id, title.constData());
    return true;
}

bool COrviaPlugin::EventEx(int32_t id, const Variant& value)
{
    const DISPID method = m_ids[kOrviaEventEx];
    if (method == -1)
        return Event(id);
    const QByteArray title = Utf8(m_title);
    const QByteArray text = Utf8(PluginLogText(value));
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::EventEx(%d,%s) to %s", id, text.constData(),
                            title.constData());
    PluginArguments arguments;
    arguments.Integer(id).Value(value);
    const Reply reply = Call(method, arguments, QStringLiteral("EventEx %1").arg(id));
    if (reply.refused)
        return false;
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::EventEx(%d) to %s caused exception", id,
                                title.constData());
        return false;
    }
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::EventEx(%d,%s) to %s", id, text.constData(),
                            title.constData());
    return true;
}

int32_t COrviaPlugin::Status(int32_t kind, const QString& text)
{
    const DISPID method = m_ids[kOrviaStatus];
    if (method == -1)
        return 0;
    PluginArguments arguments;
    arguments.Integer(kind).Text(text).ByReference();
    const Reply reply = Call(method, arguments, QStringLiteral("OrviaStatus %1").arg(text));
    if (reply.refused || reply.threw)
        return 0;
    return arguments.Reference(0);
}

HRESULT COrviaPlugin::OrviaFrame(int32_t frameBuffer, int32_t frame, int32_t code)
{
    const DISPID method = m_ids[kOrviaFrame];
    if (method == -1)
        return E_NOTIMPL;
    const QByteArray title = Utf8(m_title);
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::OrviaFrame(%d,%d,%d) to %s", frameBuffer, frame,
                            code, title.constData());
    PluginArguments arguments;
    arguments.Integer(frameBuffer).Integer(frame).Integer(code);
    const Reply reply = Call(method, arguments, QStringLiteral("Frame FB%1 Frame%2").arg(frameBuffer).arg(frame));
    if (reply.refused)
        return E_FAIL;
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::OrviaFrame() to %s caused exception",
                                title.constData());
        return E_FAIL;
    }
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::OrviaFrame(%d,%d,%d) to %s", frameBuffer, frame,
                            code, title.constData());
    // The plug-in's own answer does not count.
    return S_OK;
}

HRESULT COrviaPlugin::OrviaTransition(int32_t frameBuffer, int32_t value, const QString& name, int32_t state)
{
    const DISPID method = m_ids[kOrviaTransition];
    if (method == -1)
        return E_NOTIMPL;
    const QByteArray title = Utf8(m_title);
    const QByteArray transition = Utf8(name);
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::OrviaTransition(%d, %d, %s, %d) to %s",
                            frameBuffer, value, transition.constData(), state, title.constData());
    PluginArguments arguments;
    arguments.Integer(frameBuffer).Integer(value).Text(name).Integer(state);
    const Reply reply = Call(method, arguments, QStringLiteral("Transition %1 FB%2").arg(name).arg(frameBuffer));
    if (reply.refused)
        return E_FAIL;
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::OrviaTransition() to %s caused exception",
                                title.constData());
        return E_FAIL;
    }
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::OrviaTransition(%d, %d, %s, %d) to %s",
                            frameBuffer, value, transition.constData(), state, title.constData());
    return S_OK;
}

HRESULT COrviaPlugin::OrviaDBLink(int32_t frameBuffer, int32_t value)
{
    const DISPID method = m_ids[kOrviaDBLink];
    if (method == -1)
        return E_NOTIMPL;
    PluginArguments arguments;
    arguments.Integer(frameBuffer).Integer(value);
    const Reply reply = Call(method, arguments, QStringLiteral("DBLink FB%1").arg(frameBuffer));
    // A plug-in that answers nothing of a numeric kind did not take it.
    if (reply.refused || reply.threw || !reply.answered)
        return E_FAIL;
    return static_cast<HRESULT>(reply.result);
}

bool COrviaPlugin::VLAdpInsert(const std::vector<int32_t>& record)
{
    const DISPID method = m_ids[kVLAdpInsert];
    if (method == -1 || !m_instance)
        return false;
    Reply reply;
    PluginArguments arguments;
    arguments.IntegerArray(record);
    const QByteArray title = Utf8(m_title);
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::AdpEventEx to %s", title.constData());
    if (OnUiThread() || m_mode.load() == kDirect)
        reply = CallDirect(method, arguments);
    else if (m_mode.load() == kMarshalled)
        reply = CallOnUiThread(method, arguments);
    else
        return false;
    if (reply.refused || reply.threw)
        return false;
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::AdpEventEx to %s", title.constData());
    return true;
}

HRESULT COrviaPlugin::LoadAudio(const OutputAudioBlock& block)
{
    const DISPID method = m_ids[kLoadAudio];
    if (method == -1 || !m_instance)
        return E_NOTIMPL;
    PluginArguments arguments;
    arguments.Text(block.source)
        .SampleBlock(block.samples, block.frames * block.channels)
        .Integer(block.frames)
        .Integer(block.channels)
        .Integer(block.sampleRate)
        .Boolean(block.first)
        .Integer(block.frame)
        .Float(block.gain);
    const QByteArray title = Utf8(m_title);
    CLogger::Instance().Log(1, kPluginChannel, "Begin OrviaPlugin::LoadAudio to %s", title.constData());
    // No thread rule: the board's thread calls, and the samples are its own for the call.
    const Reply reply = CallDirect(method, arguments);
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::LoadAudio to %s caused exception", title.constData());
        return E_FAIL;
    }
    if (reply.refused)
        return E_FAIL;
    CLogger::Instance().Log(1, kPluginChannel, "End OrviaPlugin::LoadAudio to %s", title.constData());
    return reply.answered ? static_cast<HRESULT>(reply.result) : E_NOTIMPL;
}

bool COrviaPlugin::OnRead(const QString& path)
{
    return FileCall(kOnRead, path, QStringLiteral("Plugin \"%1\" reported unknown error reading \"%2\""));
}

bool COrviaPlugin::OnRecord(const QString& path)
{
    return FileCall(kOnRecord, path, QStringLiteral("Plugin \"%1\" reported unknown error recording \"%2\""));
}

bool COrviaPlugin::FileCall(EventSlot slot, const QString& path, const QString& failure)
{
    const DISPID method = m_ids[slot];
    if (method == -1 || !m_instance)
        return false;
    PluginArguments arguments;
    arguments.Text(path).ByReference();
    const Reply reply = CallDirect(method, arguments);
    if (reply.threw) {
        m_host.ShowMessage(failure.arg(m_title, path));
        return false;
    }
    return arguments.Reference(0) != 0;
}

int32_t COrviaPlugin::OnMouseMessage(uint32_t message, uint32_t flags, int32_t x, int32_t y)
{
    EventSlot slot = kOnMouseMove;
    int32_t button = 0;
    switch (message) {
    case kLeftButtonDown:
        slot = kOnMouseDown;
        button = 1;
        break;
    case kRightButtonDown:
        slot = kOnMouseDown;
        button = 2;
        break;
    case kLeftButtonUp:
        slot = kOnMouseUp;
        button = 1;
        break;
    case kRightButtonUp:
        slot = kOnMouseUp;
        button = 2;
        break;
    case kMouseMove:
        break;
    default:
        return 0;
    }
    const DISPID method = m_ids[slot];
    if (method == -1 || !m_instance)
        return 0;
    PluginArguments arguments;
    arguments.Empty().Integer(button).Integer(static_cast<int32_t>(flags)).Integer(x).Integer(y).ByReference();
    // Made on the calling thread, like every canvas call; an exception is
    // logged as for the other calls and counts as not handled.
    const Reply reply = CallDirect(method, arguments);
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::OnMouseMessage(%u) to %s caused exception",
                                message, Utf8(m_title).constData());
        return 0;
    }
    return arguments.Reference(0);
}

bool COrviaPlugin::OnCommand(const QString& command)
{
    const DISPID method = m_ids[kOnCommand];
    if (method == -1 || !m_instance)
        return false;
    PluginArguments arguments;
    arguments.Text(command).ByReference();
    const Reply reply = CallDirect(method, arguments);
    if (reply.threw) {
        CLogger::Instance().Log(15, kStatusChannel, "OrviaPlugin::OnCommand(%s) to %s caused exception",
                                Utf8(command).constData(), Utf8(m_title).constData());
        return false;
    }
    return arguments.Reference(0) != 0;
}

} // namespace orvia::plugins
