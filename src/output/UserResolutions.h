#pragma once

// CUserResolutions: the process's set of user resolutions (user-defined
// output rasters), kept in the settings store under "User Resolution" (each
// a subkey named after the standard, with the values CustomCS stores). Every
// frame buffer acts on the one set, which the program installs as a service
// (orvia::Service<CUserResolutions>()).
//
// A new entry's id is one more than the largest id in use (0 for the first),
// so an id is never given to two live entries. Save writes the new tree
// completely before it replaces the stored one. All members are thread-safe.

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class CRegistryStore;
class CustomCS;

namespace orvia {

class CUserResolutions
{
public:
    static const QString kKey; // "User Resolution"

    // On the process's settings store, or on `store` (tests).
    CUserResolutions();
    explicit CUserResolutions(CRegistryStore& store);
    ~CUserResolutions();
    CUserResolutions(const CUserResolutions&) = delete;
    CUserResolutions& operator=(const CUserResolutions&) = delete;

    // Adds an entry per stored subkey; a "Default" of 640 x 480, pixel aspect
    // 1.0, 29.97 frames a second when none is stored under that name.
    bool Load();
    // False when the key cannot be written; the stored set is then unchanged.
    bool Save();
    // Takes the standard, gives it the next id; true.
    bool Add(std::unique_ptr<CustomCS> standard);
    // Erases and deletes the entry with the standard's id; false when absent.
    bool Remove(const CustomCS* standard);
    CustomCS* Find(const QString& name) const;
    CustomCS* Get(int32_t id) const;
    int32_t Count() const;
    void DeleteAll();

private:
    CRegistryStore& m_store;
    mutable std::recursive_mutex m_entriesLock; // guards m_entries
    std::map<int32_t, std::unique_ptr<CustomCS>> m_entries;
};

} // namespace orvia
