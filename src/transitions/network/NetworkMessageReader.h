#pragma once

// CNetworkMessageReader: the read chain of a connection. Bytes go in as
// they arrive, in segments of any size; each finished message comes out as
// a query record (the fields its type carries, NetworkMessages.h), and the
// reader then reads the next type.
//
// A text ends at its first zero byte. Refused, and the connection dead from
// then on (nothing of a half-read message is kept): a type outside 1 to 7;
// a condition kind outside 0 to 2; a text longer than kMaxTextBytes or a
// blob longer than kMaxBlobBytes; a blob that does not load as a rule or as
// a condition of its kind.

#include "transitions/network/NetworkQuery.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::transitions {

class CNetworkMessageReader
{
public:
    static constexpr uint32_t kMaxTextBytes = 64 * 1024;
    static constexpr uint32_t kMaxBlobBytes = 4 * 1024 * 1024;

    using Finished = std::function<void(NetworkQuery&&)>;

    // `describe` gives the connection's text for the log lines.
    explicit CNetworkMessageReader(std::function<QByteArray()> describe = {});

    // Reads the bytes; finished messages go to `finished` in order. False
    // once the stream is refused.
    bool Feed(const char* data, std::size_t size, const Finished& finished);
    bool IsDead() const { return m_dead; }
    // Why the stream was refused.
    const char* RefusedBecause() const { return m_refusedBecause; }

private:
    enum class Field : uint8_t
    {
        Type,
        Length,
        Text,
        Blob,
        ConditionKind,
        Result,
        Guid,
        TriggerMask,
        TransitionType,
    };
    enum class Slot : uint8_t
    {
        None,
        Transition,
        Message,
        FrameBuffer,
    };
    struct Step
    {
        Field field;
        Slot slot;
    };

    std::size_t Width(const Step& step) const;
    bool Take(const Step& step);
    bool TakeType();
    bool TakeBlob();
    void Finish(const Finished& finished);
    bool Refuse(const char* because);
    QByteArray Describe() const;

    std::function<QByteArray()> m_describe;
    std::vector<Step> m_plan;
    std::size_t m_next = 0;
    QByteArray m_field;
    uint32_t m_fieldLength = 0;
    uint32_t m_conditionKind = 0;
    NetworkQuery m_record;
    bool m_dead = false;
    const char* m_refusedBecause = "";
};

} // namespace orvia::transitions
