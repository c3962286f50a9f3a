#pragma once

// DataCommandEvent (kind 12, "Data Command"): sends up to four commands to
// the data provider of its node's data-driven object, with an auto-repeat
// interval in frames (0: none). It fires through the playback-event host,
// which hands the commands to the node's primitive
// (orvia::events::IDataCommandTarget); without a node, or with a primitive
// that takes no data commands, it does nothing and answers false.
//
// Record: the common part; uint32 version 2; uint32 packed commands
// (DataCommand); int32 repeat. A version-1 record has no repeat (0); a
// version above 2 is refused.

#include "events/chain/PlaybackEvent.h"

class DataCommandEvent : public CPlaybackEvent
{
public:
    static constexpr uint32_t kVersion = 2;
    // The first version that stores the repeat.
    static constexpr uint32_t kRepeatVersion = 2;

    explicit DataCommandEvent(CTransformation* transformation);

    uint32_t GetCommands() const { return m_commands; }
    void SetCommands(uint32_t commands) { m_commands = commands; }
    int32_t GetRepeat() const { return m_repeat; }
    void SetRepeat(int32_t repeat) { m_repeat = repeat; }
    bool ContainsCommand(int32_t id) const;
    int32_t GetCommandCount() const;
    // Adds the command after the last one; false when all four are taken.
    bool AppendCommand(int32_t id);
    // Removes the command where it is first held; false when it is not.
    bool RemoveCommand(int32_t id);

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
    // The type name, then the commands' names in parentheses up to the first
    // empty position.
    void GetDescription(QString& text) const override;

private:
    uint32_t m_commands;
    int32_t m_repeat = 0;
};
