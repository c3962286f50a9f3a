#pragma once

// CMyMapWordToObj<T>: a map from 16-bit keys to reference-counted entries
// (CMyDataTemp<T>) that own a payload T. The engine keeps two: the embedded
// objects of a window (payload CMyBitmapDWord) and its font and effect table
// (payload CMyFontEffect). Keys are handed out by a counter: 1 while the map
// is new or emptied, then one above the largest key in use (so the first key
// handed out after 1 is 2); once 65534 has been used the counter wraps and the
// lowest free key (0 included) is reused. Key 65535 is never used.
//
// Iteration is in ascending key order. Records that follow the map and
// carry one item per entry without its key (the embedded primitives of a
// text window) take the order of the framework's hash table of 17 buckets
// filled in the order the record lists the entries (HashOrder of
// RecordOrder), as stored messages have them.
//
// Record (docs/formats/text-engine.md): uint32 version 2, uint16 next key,
// uint16 count of the entries that have a reference, a payload and (when only
// marked entries are saved) the mark; then per entry uint16 key and the entry
// record: uint32 version 1, int32 reference count, and the payload's record
// when the count is positive.
//
// Not locked: a map belongs to one engine window and is used by the thread
// that edits it.

#include "platform/archive/Archive.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>
#include <memory>
#include <utility>

template <class T>
class CMyDataTemp
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    int32_t m_nRefCount = 1;
    std::unique_ptr<T> m_pData;
    uint8_t m_bMarked = 0;

    // The entry record; on load a payload is made when the count is positive.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << kRecordVersion << m_nRefCount;
            if (m_nRefCount > 0 && m_pData)
                m_pData->Serialize(ar);
            return;
        }
        uint32_t version = 0;
        int32_t count = 0;
        ar >> version >> count;
        if (version != kRecordVersion || count < 0)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        m_nRefCount = count;
        if (count > 0) {
            auto data = std::make_unique<T>();
            data->Serialize(ar);
            m_pData = std::move(data);
        }
    }
};

template <class T>
class CMyMapWordToObj
{
public:
    using Entry = CMyDataTemp<T>;
    static constexpr uint16_t kNoKey = 0xFFFF;
    static constexpr uint32_t kRecordVersion = 2;

    CMyMapWordToObj() = default;
    CMyMapWordToObj(const CMyMapWordToObj&) = delete;
    CMyMapWordToObj& operator=(const CMyMapWordToObj&) = delete;

    // Raises the count of an existing key (`data` then stays the caller's) or
    // makes a new entry with count 1 that takes `data` (key below 65535);
    // a new key at or above the next key moves the next key past it. Returns
    // the entry's count, or -1 for key 65535.
    int32_t AddRef(uint16_t key, std::unique_ptr<T>& data)
    {
        auto it = m_map.find(key);
        if (it != m_map.end())
            return ++it->second->m_nRefCount;
        if (key == kNoKey)
            return -1;
        auto entry = std::make_unique<Entry>();
        entry->m_pData = std::move(data);
        m_map.emplace(key, std::move(entry));
        if (key >= m_nNextKey) {
            m_nNextKey = static_cast<uint16_t>(key + 1);
            GetNextKey();
        }
        return 1;
    }

    // Lowers the count of a key: a count above 1 goes down by one and is
    // returned; a count of 1 becomes 0; at 0, with `deleteAtZero`, the entry
    // and its payload go. 65535 for an absent key.
    int32_t Release(uint16_t key, bool deleteAtZero)
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return kNoKey;
        Entry& entry = *it->second;
        if (entry.m_nRefCount > 1)
            return --entry.m_nRefCount;
        entry.m_nRefCount = 0;
        if (deleteAtZero)
            m_map.erase(it);
        return 0;
    }

    // The payload of a key, or null.
    T* Lookup(uint16_t key) const
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second->m_pData.get();
    }
    Entry* LookupEntry(uint16_t key) const
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second.get();
    }
    int32_t RefCount(uint16_t key) const
    {
        const Entry* entry = LookupEntry(key);
        return entry ? entry->m_nRefCount : 0;
    }
    // Sets the count of a key that has an entry (used when references are counted anew).
    void SetRefCount(uint16_t key, int32_t count)
    {
        if (Entry* entry = LookupEntry(key))
            entry->m_nRefCount = count < 0 ? 0 : count;
    }

    // The key the counter hands out next: when wrapped, it is looked for
    // anew among the free keys.
    uint16_t GetNextKey()
    {
        if (m_bWrapped)
            m_nNextKey = kNoKey;
        if (m_nNextKey == kNoKey)
            m_nNextKey = FindFreeKey(-1);
        return m_nNextKey;
    }

    // 1 while the next key is 1; else one above the largest key, or (wrapped)
    // the lowest key that is absent or has no payload, skipping `exclude`;
    // 65535 when none is free.
    uint16_t FindFreeKey(int32_t exclude)
    {
        if (m_nNextKey == 1)
            return 1;
        uint32_t largest = 1;
        if (!m_map.empty())
            largest = std::max<uint32_t>(largest, m_map.rbegin()->first);
        const uint32_t candidate = largest + 1;
        if (candidate < kNoKey) {
            m_nNextKey = static_cast<uint16_t>(candidate);
            m_bWrapped = 0;
            return m_nNextKey;
        }
        m_bWrapped = 1;
        for (uint32_t k = 0; k < kNoKey; ++k) {
            if (static_cast<int32_t>(k) == exclude)
                continue;
            auto it = m_map.find(static_cast<uint16_t>(k));
            if (it == m_map.end() || !it->second || !it->second->m_pData) {
                m_nNextKey = static_cast<uint16_t>(k);
                return m_nNextKey;
            }
        }
        m_nNextKey = kNoKey;
        return m_nNextKey;
    }

    // A new key for a payload, from the counter (the first is 2), the entry
    // made with count 1; an entry left without payload under that key is
    // replaced. kNoKey when the key space is full.
    uint16_t Add(std::unique_ptr<T> data)
    {
        if (m_nNextKey == 1)
            m_nNextKey = kNoKey;
        uint16_t key = GetNextKey();
        auto it = m_map.find(key);
        if (it != m_map.end() && it->second->m_pData) {
            m_bWrapped = 1;
            key = GetNextKey();
            it = m_map.find(key);
        }
        if (key == kNoKey)
            return kNoKey;
        if (it != m_map.end())
            m_map.erase(it);
        AddRef(key, data);
        return key;
    }

    // Deletes every entry and payload; the next key becomes 1.
    void RemoveAll()
    {
        m_map.clear();
        m_nNextKey = 1;
        m_bWrapped = 0;
    }

    // Exchanges the whole content with another map, the order of its last
    // record included: a map read into a scratch map and swapped in must
    // still tell the records that follow it in which order they come.
    void Swap(CMyMapWordToObj& other) noexcept
    {
        m_map.swap(other.m_map);
        m_recordOrder.swap(other.m_recordOrder);
        std::swap(m_nNextKey, other.m_nNextKey);
        std::swap(m_bWrapped, other.m_bWrapped);
        std::swap(m_bSaveMarkedOnly, other.m_bSaveMarkedOnly);
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    uint16_t NextKey() const { return m_nNextKey; }
    bool Wrapped() const { return m_bWrapped != 0; }
    void SetSaveMarkedOnly(bool on) { m_bSaveMarkedOnly = on ? 1 : 0; }

    // Visits (key, entry) in ascending key order.
    template <class F>
    void ForEach(F&& visit) const
    {
        for (const auto& [key, entry] : m_map)
            visit(key, *entry);
    }

    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring())
            Store(ar);
        else
            Load(ar);
    }

    // The keys in the order the last record written or read listed them.
    const std::vector<uint16_t>& RecordOrder() const { return m_recordOrder; }

    // The iteration order of the framework's word-keyed hash table (17
    // buckets, a key's bucket (key >> 4) % 17, each bucket's chain newest
    // first) after inserting `keys` in that order.
    static std::vector<uint16_t> HashOrder(const std::vector<uint16_t>& keys)
    {
        constexpr uint32_t kBuckets = 17;
        std::vector<std::vector<uint16_t>> buckets(kBuckets);
        for (const uint16_t key : keys)
            buckets[(static_cast<uint32_t>(key) >> 4) % kBuckets].push_back(key);
        std::vector<uint16_t> order;
        order.reserve(keys.size());
        for (const auto& chain : buckets)
            order.insert(order.end(), chain.rbegin(), chain.rend());
        return order;
    }

private:
    bool Written(Entry& entry) const
    {
        if (!entry.m_pData)
            entry.m_bMarked = 0;
        return entry.m_nRefCount >= 1 && entry.m_pData && (!m_bSaveMarkedOnly || entry.m_bMarked);
    }

    // The next key is written as a load of the written entries recomputes
    // it, so that loading and storing again gives the same bytes.
    uint16_t StoredNextKey()
    {
        if (m_nNextKey == 1)
            return 1;
        uint32_t largest = 1;
        for (auto& [key, entry] : m_map) {
            if (Written(*entry))
                largest = std::max<uint32_t>(largest, key);
        }
        if (largest + 1 < kNoKey)
            return static_cast<uint16_t>(largest + 1);
        for (uint32_t k = 0; k < kNoKey; ++k) {
            auto it = m_map.find(static_cast<uint16_t>(k));
            if (it == m_map.end() || !Written(*it->second))
                return static_cast<uint16_t>(k);
        }
        return kNoKey;
    }

    void Store(CArchive& ar)
    {
        uint16_t count = 0;
        for (auto& [key, entry] : m_map)
            count = static_cast<uint16_t>(count + (Written(*entry) ? 1 : 0));
        ar << kRecordVersion << StoredNextKey() << count;
        m_recordOrder.clear();
        for (auto& [key, entry] : m_map) {
            if (!Written(*entry))
                continue;
            m_recordOrder.push_back(key);
            ar << key;
            entry->Serialize(ar);
            entry->m_bMarked = 0;
        }
    }

    // Reads into a scratch map and takes it only when the whole record read.
    void Load(CArchive& ar)
    {
        uint32_t version = 0;
        ar >> version;
        if (version != 1 && version != kRecordVersion)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        uint16_t nextKey = 1;
        if (version == kRecordVersion)
            ar >> nextKey;
        int16_t count = 0;
        ar >> count;
        if (count < 0)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        std::map<uint16_t, std::unique_ptr<Entry>> read;
        std::vector<uint16_t> order;
        for (int16_t i = 0; i < count; ++i) {
            uint16_t key = 0;
            ar >> key;
            order.push_back(key);
            auto entry = std::make_unique<Entry>();
            entry->m_pData.reset();
            entry->Serialize(ar);
            if (key == kNoKey || !read.emplace(key, std::move(entry)).second)
                throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        }
        m_map = std::move(read);
        m_recordOrder = std::move(order);
        m_nNextKey = nextKey;
        m_bWrapped = 0;
        m_nNextKey = FindFreeKey(-1);
    }

    std::map<uint16_t, std::unique_ptr<Entry>> m_map;
    std::vector<uint16_t> m_recordOrder;
    uint16_t m_nNextKey = 1;
    uint8_t m_bWrapped = 0;
    uint8_t m_bSaveMarkedOnly = 0;
};
