#pragma once

// CClientObjects: the automation objects the server has handed to its
// clients, each at its own path under "/Orvia/Object/" and owned by the bus
// connection that got it. The table holds the client's reference of each;
// Release of a path, or the client leaving the bus, gives it back. No
// pointer ever reaches a client: a path is a number the table chose.

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class CClientObjects
{
public:
    static constexpr const char* kPathPrefix = "/Orvia/Object/";

    CClientObjects() = default;
    ~CClientObjects();
    CClientObjects(const CClientObjects&) = delete;
    CClientObjects& operator=(const CClientObjects&) = delete;

    // Takes over one reference of `object` for `owner`; the new path.
    QString Add(CDispatchObject* object, const QString& owner);
    // The object at `path` when `owner` holds it; else null.
    CDispatchObject* Find(const QString& path, const QString& owner) const;
    // Gives back the reference at `path`; false when `owner` holds none there.
    bool Release(const QString& path, const QString& owner);
    // Gives back every reference of `owner`; how many.
    size_t ReleaseAll(const QString& owner);
    // Gives back every reference.
    void Clear();

    size_t Count() const { return m_entries.size(); }
    bool HasOwner(const QString& owner) const;
    // The owners in the order they first got an object.
    std::vector<QString> Owners() const;

private:
    struct Entry
    {
        CDispatchObject* object;
        QString owner;
    };
    std::map<uint64_t, Entry> m_entries;
    std::vector<QString> m_owners;
    uint64_t m_nextId = 1;
};

} // namespace orvia::automation
