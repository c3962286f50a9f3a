#include "plugins/textures/PluginTextureSource.h"

#include "platform/dispatch/Variant.h"
#include "plugins/host/OrviaPlugin.h"

namespace orvia::plugins {

CPluginTextureSource::CPluginTextureSource(COrviaPlugin* owner, QString name, const std::array<int32_t, 3>& handlers)
    : m_owner(owner), m_name(std::move(name)), m_displayName(m_name), m_handlers(handlers)
{
}

void CPluginTextureSource::SetFlag(uint32_t flag, bool on)
{
    if (on)
        m_flags.fetch_or(flag);
    else
        m_flags.fetch_and(~flag);
}

void CPluginTextureSource::SetInputTextureNames(const QString& input, const std::vector<QString>& names)
{
    std::lock_guard<std::mutex> hold(m_inputsLock);
    m_inputs.erase(input);
    if (input.isEmpty())
        return;
    std::vector<QString> kept;
    for (const QString& name : names) {
        if (!name.isEmpty())
            kept.push_back(name);
    }
    if (!kept.empty())
        m_inputs[input] = std::move(kept);
}

std::vector<QString> CPluginTextureSource::InputTextureNames(const QString& key) const
{
    std::lock_guard<std::mutex> hold(m_inputsLock);
    auto it = m_inputs.find(key);
    return it == m_inputs.end() ? std::vector<QString>{} : it->second;
}

bool CPluginTextureSource::TakeTextureChanged()
{
    return (m_flags.fetch_and(~kTextureChanged) & kTextureChanged) != 0;
}

bool CPluginTextureSource::AlwaysUpdates() const { return (m_flags.load() & kAlwaysUpdate) != 0; }

QStringList CPluginTextureSource::GetTextureNodeNames(const QString& guid) const
{
    QStringList names;
    for (const QString& name : InputTextureNames(m_name + guid))
        names.append(name);
    return names;
}

int32_t CPluginTextureSource::SendTextureEvent(int32_t kind, const QString& name, uint32_t value1, int32_t value2,
                                               int32_t value3, int32_t value4, uint32_t value5, const QString& text1,
                                               const QString& text2)
{
    if (!m_owner)
        return 0;
    Variant inputs;
    if (kind == kRendered) {
        std::vector<Variant> ids;
        for (size_t i = 0; i < InputTextureNames(name).size(); ++i)
            ids.push_back(Variant::FromUI4(0));
        if (!ids.empty())
            inputs = Variant::FromTypedArray(VT_UI4, std::move(ids));
    }
    std::vector<Variant> elements{Variant::FromI4(kind), Variant::FromString(name), Variant::FromUI4(value1),
                                  inputs, Variant::FromI4(value2), Variant::FromI4(value3), Variant::FromI4(value4),
                                  Variant::FromUI4(value5), Variant::FromString(text1), Variant::FromString(text2)};
    return m_owner->FireTextureEvent(COrviaPlugin::kTextureEvent, std::move(elements));
}

int32_t CPluginTextureSource::SendRenameEvent(int32_t kind, const QString& oldText, const QString& newText)
{
    if (!m_owner)
        return 0;
    return m_owner->FireTextureEvent(COrviaPlugin::kTextureRenameEvent,
                                     {Variant::FromI4(kind), Variant::FromString(oldText), Variant::FromString(newText)});
}

int32_t CPluginTextureSource::SendSelectionEvent(int32_t kind, const QString& text, int32_t value1, int32_t value2)
{
    if (!m_owner)
        return 0;
    return m_owner->FireTextureEvent(COrviaPlugin::kTextureSelectionEvent,
                                     {Variant::FromI4(kind), Variant::FromString(text), Variant::FromI4(value1),
                                      Variant::FromI4(value2)});
}

void CPluginTextureSource::SetSelection(const QString& text, int32_t value1, int32_t value2)
{
    if (text == m_selectionText && value1 == m_selection1 && value2 == m_selection2)
        return;
    m_selectionText = text;
    m_selection1 = value1;
    m_selection2 = value2;
    SendSelectionEvent(kSelected, m_selectionText, m_selection1, m_selection2);
}

void CPluginTextureSource::UpdateTexture(const PluginTextureUpdate& update)
{
    SendTextureEvent(kRendered, m_name + update.guid, update.texture, update.frame, update.field, update.playId,
                     update.onOutput ? 1u : 0u, update.nodeName, update.transformName);
}

void CPluginTextureSource::OnTextureSourceSet(const QString& source)
{
    SendTextureEvent(kSourceTaken, source, 0, 0, 0, 0, 0, QString(), QString());
}

} // namespace orvia::plugins
