#pragma once

// CDragRecordTokens: the table of live records and frames that browser
// drags name. A drag carries tokens, never addresses: the source leases a
// token for the dragged record and one for its frame for the length of
// the drag, and a drop target resolves them back while the drag lasts. A
// token that was never issued, was revoked or is asked for under another
// kind resolves to nothing, so a block whose words were made up (another
// program, a stale drag) reaches no memory.
//
// The application makes one table and installs it as a service; without
// one no browser drag starts. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace orvia::assetdb {

class CDragRecordTokens
{
public:
    // Frames share the table with records under a kind of their own.
    static constexpr int32_t kFrameKind = 0;

    CDragRecordTokens() = default;
    CDragRecordTokens(const CDragRecordTokens&) = delete;
    CDragRecordTokens& operator=(const CDragRecordTokens&) = delete;

    // A fresh token for `object` of `kind` (never 0 or 0xFFFFFFFF); a null
    // object gets 0.
    uint32_t Issue(const void* object, int32_t kind);
    void Revoke(uint32_t token);
    // The object of a live token of that kind, or null.
    const void* Resolve(uint32_t token, int32_t kind) const;
    template <class T>
    const T* ResolveAs(uint32_t token, int32_t kind) const
    {
        return static_cast<const T*>(Resolve(token, kind));
    }
    std::size_t LiveCount() const { return m_live.size(); }

private:
    struct LiveEntry
    {
        const void* object = nullptr;
        int32_t kind = 0;
    };
    std::unordered_map<uint32_t, LiveEntry> m_live;
    uint32_t m_next = 1;
};

// A token held for a scope (the length of one drag).
class CDragTokenLease
{
public:
    CDragTokenLease(CDragRecordTokens& table, const void* object, int32_t kind)
        : m_table(table), m_token(table.Issue(object, kind))
    {
    }
    ~CDragTokenLease() { m_table.Revoke(m_token); }
    CDragTokenLease(const CDragTokenLease&) = delete;
    CDragTokenLease& operator=(const CDragTokenLease&) = delete;

    uint32_t Token() const { return m_token; }

private:
    CDragRecordTokens& m_table;
    uint32_t m_token;
};

} // namespace orvia::assetdb
