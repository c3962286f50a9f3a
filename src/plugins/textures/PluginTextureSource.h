#pragma once

// CPluginTextureSource: the one texture source a plug-in may publish: its
// name (the key surfaces name it by, "Name{GUID}" for one instance), display
// name, flags, most instances, the three handler ids of its texture, rename
// and selection events, the input texture names of each instance and the
// last selection. It is both what the root object's texture-source members
// set up (automation::IPluginTextureSource) and what the scene's object
// texture pass asks (IPluginTextureSource): a surface that takes the source
// sends a texture event of kind 1 (3 once instance names were replaced), an
// update sends kind 0 with the instance's input texture ids.

#include "automation/ports/PluginTextureSources.h"
#include "scene/ports/PluginTextures.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace orvia {
class Variant;
}

namespace orvia::plugins {

class COrviaPlugin;

class CPluginTextureSource : public automation::IPluginTextureSource, public orvia::IPluginTextureSource
{
public:
    // Texture event kinds as the callers send them.
    static constexpr int32_t kRendered = 0;
    static constexpr int32_t kSourceTaken = 1;
    static constexpr int32_t kReleased = 2;
    static constexpr int32_t kRenamed = 3;
    static constexpr int32_t kInputsCleared = 4;
    static constexpr int32_t kSelected = 5;
    static constexpr int32_t kNoHandler = -1;
    static constexpr int32_t kUnlimited = 0x7FFFFFFF;

    enum HandlerSlot : size_t
    {
        kTextureHandler,
        kRenameHandler,
        kSelectionHandler,
    };

    CPluginTextureSource(COrviaPlugin* owner, QString name, const std::array<int32_t, 3>& handlers);

    const QString& GetName() const { return m_name; }
    const QString& GetDisplayName() const { return m_displayName; }
    uint32_t GetFlags() const override { return m_flags.load(); }
    int32_t GetMaxTextures() const { return m_maxTextures; }
    int32_t GetHandler(HandlerSlot slot) const { return m_handlers[slot]; }

    // The input names of `key`, in order.
    std::vector<QString> InputTextureNames(const QString& key) const;

    // Events to the owner and the automation clients; the plug-in's result.
    int32_t SendTextureEvent(int32_t kind, const QString& name, uint32_t value1, int32_t value2, int32_t value3,
                             int32_t value4, uint32_t value5, const QString& text1, const QString& text2);
    int32_t SendRenameEvent(int32_t kind, const QString& oldText, const QString& newText);
    int32_t SendSelectionEvent(int32_t kind, const QString& text, int32_t value1, int32_t value2);
    void SetSelection(const QString& text, int32_t value1, int32_t value2);

    // automation::IPluginTextureSource
    void SetInputTextureNames(const QString& input, const std::vector<QString>& names) override;
    void SetMaxTextures(int32_t count) override { m_maxTextures = count; }
    void SetFlag(uint32_t flag, bool on) override;
    void SetDisplayName(const QString& name) override { m_displayName = name; }

    // orvia::IPluginTextureSource
    bool TakeTextureChanged() override;
    bool AlwaysUpdates() const override;
    QStringList GetTextureNodeNames(const QString& guid) const override;
    void UpdateTexture(const PluginTextureUpdate& update) override;
    void OnTextureSourceSet(const QString& source) override;
    void OnTextureSelection(const QString& guid, int32_t surface, int32_t channel) override
    {
        SetSelection(guid, surface, channel);
    }

private:
    COrviaPlugin* m_owner;
    QString m_name;
    QString m_displayName;
    std::atomic<uint32_t> m_flags{0};
    int32_t m_maxTextures = kUnlimited;
    std::array<int32_t, 3> m_handlers;
    // Guards the inputs: set on the user-interface thread, read by renders.
    mutable std::mutex m_inputsLock;
    std::map<QString, std::vector<QString>> m_inputs;
    QString m_selectionText;
    int32_t m_selection1 = -1;
    int32_t m_selection2 = -1;
};

} // namespace orvia::plugins
