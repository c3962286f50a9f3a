#pragma once

// CGlobalGpiMap: the renderer boards' global GPI assignments: for each GPI
// number (1 to 32) an enabled flag and a file (a message file path, or a
// message number written in decimal digits), with the switch that turns
// global GPIs on. Only GPIs that are connected inputs take part: the test
// given at construction tells which; every other GPI is left out of every
// operation. An assignment with flag 0 and an empty file is never kept.
//
// Settings: subkey "GlobalGPIs" of the board configuration key, values
// "EnableAll" (DWORD), "NN File" (string, at most 259 characters read) and
// "NN Enable" (DWORD), NN the GPI number in two digits. A value of another
// type reads as missing: an empty file or a cleared flag. Saving deletes
// the subkey first and, with no assignment, writes nothing more.
//
// Threads: the user-interface thread changes the map (dialog, settings),
// the global GPI worker reads it; m_assignmentLock guards both.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class CRegistryStore;

namespace orvia::devices {

struct GlobalGpiAssignment
{
    int32_t gpi = 0;
    int32_t enabled = 0;
    QString file;
};

class CGlobalGpiMap
{
public:
    static constexpr int32_t kFirstGpi = 1;
    static constexpr int32_t kLastGpi = 32;
    // The longest file read back from the settings (a path buffer of 260
    // with its terminating zero).
    static constexpr int32_t kMaxStoredFileChars = 259;
    static const QString kSubkey;
    static const QString kEnableAllValue;

    using InputTest = std::function<bool(int32_t gpi)>;

    explicit CGlobalGpiMap(InputTest isConnectedInput);

    bool IsConnectedInput(int32_t gpi) const;
    // Clears both outputs; for a connected input with an assignment, copies
    // its flag and file and answers true.
    bool Get(int32_t gpi, int32_t& enabled, QString& file) const;
    // The assignment's flag while global GPIs are on, else 0.
    int32_t IsEnabled(int32_t gpi) const;
    // Flag 0 with an empty file removes the assignment; anything else makes
    // or replaces it. Other GPIs are left alone.
    void Set(int32_t gpi, int32_t enabled, const QString& file);
    std::vector<GlobalGpiAssignment> Assignments() const;
    void Clear();

    bool AreOn() const;
    void SetOn(bool on);

    // Reads "GlobalGPIs" under `configKey`: false when the subkey is missing.
    bool Load(const CRegistryStore& store, const QString& configKey);
    // Writes it afresh: false (and only the deletion) without assignments.
    bool Save(CRegistryStore& store, const QString& configKey) const;

    // "03 File", "03 Enable".
    static QString FileValueName(int32_t gpi);
    static QString EnableValueName(int32_t gpi);

private:
    InputTest m_isConnectedInput;
    mutable std::mutex m_assignmentLock; // guards m_assignments and m_on
    std::map<int32_t, GlobalGpiAssignment> m_assignments;
    bool m_on = false;
};

} // namespace orvia::devices
