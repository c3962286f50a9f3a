// A plug-in's texture source and the delivery of its texture events.

#include "plugins/host/OrviaPlugin.h"

#include "platform/dispatch/Variant.h"
#include "plugins/host/PluginHost.h"
#include "plugins/textures/PluginTextureSource.h"

namespace orvia::plugins {

namespace {

struct TextureEventNames
{
    const char* clientEvent;
    const char* logName;
};
constexpr TextureEventNames kTextureEventNames[] = {
    {"TextureEvent", "Texture Event"},
    {"TextureRenameEvent", "Texture Rename Event"},
    {"TextureSelectionEvent", "Texture Selection Event"},
};

} // namespace

bool COrviaPlugin::CreateTextureSource(const QString& name, const std::array<int32_t, 3>& handlers)
{
    if (m_textureSource || name.isEmpty())
        return false;
    m_textureSource = std::make_unique<CPluginTextureSource>(this, name, handlers);
    return true;
}

int32_t COrviaPlugin::FireTextureEvent(TextureEventKind which, std::vector<Variant> elements)
{
    if (!m_textureSource)
        return 0;
    const int32_t handler = m_textureSource->GetHandler(static_cast<CPluginTextureSource::HandlerSlot>(which));
    if (handler == CPluginTextureSource::kNoHandler)
        return 0;
    // Once instance names were replaced, a surface taking the source is told
    // as a rename.
    if (which == kTextureEvent && !elements.empty() && elements[0].Int64() == CPluginTextureSource::kSourceTaken
        && m_host.TextureNamesReplaced())
        elements[0] = Variant::FromI4(CPluginTextureSource::kRenamed);
    PluginArguments arguments;
    arguments.Values(elements);
    const TextureEventNames& names = kTextureEventNames[which];
    const Reply reply = Call(handler, arguments, QString::fromLatin1(names.logName));
    m_host.FireClientEvent(QString::fromLatin1(names.clientEvent), {Variant::FromArray(std::move(elements))},
                           names.logName);
    return (reply.refused || reply.threw) ? 0 : reply.result;
}

} // namespace orvia::plugins
