// The output table in the settings: "Board Configs\Board%d" with "FSA",
// "USE", "INDEX" and "FSASETTING"; the older "HDBoards" and "SDBoards" keys
// are read once and deleted; channels are normalised after reading.

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <map>

namespace orvia {

namespace {

const QString kBoardConfigs = QStringLiteral("Board Configs");

QString BoardKey(int32_t n)
{
    return kBoardConfigs + QStringLiteral("\\Board%1").arg(n);
}

} // namespace

void CFrameBufferMgr::ReadBoardConfigs()
{
    for (int32_t index = -1; index < kOutputEntries; ++index) {
        ReadBoardConfig(index);
        // An output that has its frame buffer already takes the values read.
        if (CFrameBuffer* buffer = FindFrameBufferById(index))
            ApplyEntryAntialias(*buffer, index);
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kBoardConfigs + QStringLiteral("\\HDBoards"));
    store.DeleteKey(kBoardConfigs + QStringLiteral("\\SDBoards"));
    NormaliseChannels();
}

void CFrameBufferMgr::ReadBoardConfig(int32_t index)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    OutputEntry& entry = m_table[static_cast<size_t>(index < 0 ? kCanvasEntry : index)];
    QString key = BoardKey(index + 1);
    QString older;
    if (!store.KeyExists(key)) {
        int32_t kind = 0;
        int32_t kindIndex = 0;
        if (GetBoardKindAndIndex(index, &kind, &kindIndex) && kind != 0) {
            int32_t sdCount = 0;
            for (int32_t i = 0; i < kOutputEntries; ++i)
                sdCount += m_table[static_cast<size_t>(i)].boardKind == kKindSd ? 1 : 0;
            older = kind == kKindHd ? kBoardConfigs + QStringLiteral("\\HDBoards\\Board%1").arg(index - sdCount)
                                    : kBoardConfigs + QStringLiteral("\\SDBoards\\Board%1").arg(index);
        }
        if (older.isEmpty() || !store.KeyExists(older)) {
            entry.antialiasingOn = false;
            entry.antialiasingSetting = 0;
            entry.role = kRoleUnused;
            entry.channel = 0;
            return;
        }
        key = older;
    }
    entry.antialiasingOn = store.GetDword(key, QStringLiteral("FSA"), 0) != 0;
    entry.role = FrameBufferRoleFromString(store.GetString(key, QStringLiteral("USE"), QStringLiteral("AIR")));
    entry.channel = static_cast<int32_t>(store.GetDword(key, QStringLiteral("INDEX"), 0xFFFFFFFFu));
    const auto setting = static_cast<int32_t>(store.GetDword(key, QStringLiteral("FSASETTING"), 0));
    if (setting >= 0 && setting <= 8)
        entry.antialiasingSetting = setting;
    if (!older.isEmpty())
        store.DeleteKey(older); // its values move into the new layout on the next save
}

void CFrameBufferMgr::NormaliseChannels()
{
    struct Pool
    {
        bool free[2] = {true, true};
        std::map<int32_t, int32_t> byChannel; // channel -> entry
    };
    Pool air;
    Pool preview;
    std::map<int32_t, int32_t> sd;
    std::vector<int32_t> stored(kOutputEntries);
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        stored[static_cast<size_t>(i)] = m_table[static_cast<size_t>(i)].channel;
        m_table[static_cast<size_t>(i)].channel = -1;
    }
    auto enter = [](Pool& pool, int32_t entry, int32_t channel) {
        if (channel == 0 || channel == 1) {
            if (!pool.byChannel.count(channel)) {
                pool.byChannel[channel] = entry;
                pool.free[channel] = false;
            }
            return;
        }
        for (int32_t c = 0; c < 2; ++c) {
            if (pool.free[c]) {
                pool.free[c] = false;
                pool.byChannel[c] = entry;
                return;
            }
        }
    };
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        const int32_t role = StripRoleFlags(m_table[static_cast<size_t>(i)].role);
        const int32_t channel = stored[static_cast<size_t>(i)];
        if (IsAirRole(role) || role == kRole3DRight)
            enter(air, i, channel);
        else if (role == kRolePreview)
            enter(preview, i, channel);
        else if (role == kRoleSdChannel && channel >= 0 && channel <= 3)
            sd[channel] = i;
    }
    int32_t next = 0;
    for (const auto& [channel, entry] : air.byChannel)
        m_table[static_cast<size_t>(entry)].channel = next++;
    for (const auto& [channel, entry] : preview.byChannel)
        m_table[static_cast<size_t>(entry)].channel = channel;
    for (const auto& [channel, entry] : sd)
        m_table[static_cast<size_t>(entry)].channel = channel;
}

void CFrameBufferMgr::SaveBoardConfigs()
{
    // One change for the whole table (the other values of each key, such as
    // the graphics-import pixel aspect, stay), written only when it differs.
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const std::optional<RegKey> stored = store.GetKey(kBoardConfigs);
    RegKey group = stored ? *stored : RegKey(kBoardConfigs);
    for (int32_t index = -1; index < kOutputEntries; ++index) {
        // The buffer's own antialiasing is what is saved for its output.
        if (const CFrameBuffer* buffer = FindFrameBufferById(index)) {
            OutputEntry& entry = m_table[static_cast<size_t>(index < 0 ? kCanvasEntry : index)];
            entry.antialiasingOn = buffer->GetAntialiasOn();
            entry.antialiasingSetting = buffer->GetAntialiasSetting();
        }
        SaveBoardConfig(group, index);
    }
    group.RemoveChild(u"HDBoards");
    group.RemoveChild(u"SDBoards");
    if (!stored || !(group == *stored))
        store.ReplaceKey(kBoardConfigs, group);
}

void CFrameBufferMgr::ApplyEntryAntialias(CFrameBuffer& buffer, int32_t index) const
{
    const OutputEntry& entry = m_table[static_cast<size_t>(index < 0 || index > kCanvasEntry ? kCanvasEntry : index)];
    buffer.SetAntialiasSetting(entry.antialiasingSetting);
    buffer.SetAntialiasOn(entry.antialiasingOn);
}

void CFrameBufferMgr::SaveBoardConfig(RegKey& group, int32_t index)
{
    const OutputEntry& entry = m_table[static_cast<size_t>(index < 0 ? kCanvasEntry : index)];
    RegKey& key = group.FindOrCreateChild(QStringLiteral("Board%1").arg(index + 1));
    key.SetValue(QStringLiteral("FSA"), CRegistryStore::Value::FromDword(entry.antialiasingOn ? 1 : 0));
    key.SetValue(QStringLiteral("USE"), CRegistryStore::Value::FromString(FrameBufferRoleText(entry.role)));
    key.SetValue(QStringLiteral("INDEX"), CRegistryStore::Value::FromDword(static_cast<uint32_t>(entry.channel)));
    key.SetValue(QStringLiteral("FSASETTING"),
                 CRegistryStore::Value::FromDword(static_cast<uint32_t>(entry.antialiasingSetting)));
}

} // namespace orvia
