#pragma once

// CRegistryStore: the settings store. It keeps the key tree that the program
// reads below HKEY_CURRENT_USER\Software\Pelmar\Orvia in one Windows ".reg"
// text file (REGEDIT4 or "Windows Registry Editor Version 5.00" syntax) under
// $XDG_CONFIG_HOME/Orvia/registry.reg, or the file named by ORVIA_REGISTRY.
//
// Key paths are relative to the product key and use backslashes
// ("Preference\\Crash Dump"); the empty path is the product key itself. Key
// and value names compare case-insensitively and keep the case they were
// written with, as the Windows registry does.
//
// Every change is saved at once: the file is rewritten to a temporary file,
// synced and renamed over the old one, so a crash mid-write leaves the old file
// whole. Writers in several processes serialise on an flock of "<file>.lock"
// and re-read the file when another process changed it. All members are
// thread-safe.

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvia {
class RegKey;
}

class CRegistryStore
{
public:
    enum class ValueType { String, ExpandString, MultiString, Dword, Qword, Binary };

    struct Value
    {
        ValueType type = ValueType::String;
        QString text;                 // String, ExpandString
        QStringList list;             // MultiString
        uint64_t number = 0;          // Dword (low 32 bits), Qword
        std::vector<uint8_t> bytes;   // Binary (and the raw bytes of unknown hex(n) types)
        // The registry type number a Binary value is stored as: 3 (REG_BINARY,
        // written "hex:"), or the n of a "hex(n):" value that is kept as raw
        // bytes (types without a meaning here, or data that does not fit its
        // type), so that such values are written back unchanged.
        uint32_t binaryType = 3;

        bool operator==(const Value&) const = default;

        static Value FromString(const QString& text);
        static Value FromExpandString(const QString& text);
        static Value FromMultiString(const QStringList& list);
        static Value FromDword(uint32_t number);
        static Value FromQword(uint64_t number);
        static Value FromBinary(std::vector<uint8_t> bytes);
    };

    // The product key's full name, as .reg files spell it.
    static const QString kProductKey; // "HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia"

    // The process's store when none is installed, on the file named by
    // ORVIA_REGISTRY or the default place; loaded on first use. The service
    // slot's default, reached as orvia::ServiceOrDefault<CRegistryStore>().
    static std::unique_ptr<CRegistryStore> MakeProcessDefault();

    explicit CRegistryStore(std::string filePath);
    ~CRegistryStore();
    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    const std::string& FilePath() const { return m_filePath; }
    // A number that changes whenever what the store holds may have changed
    // (a load, a read of the file another process changed, a change), so
    // that a reader on a hot path reads a setting again only then.
    uint64_t Revision() const;

    // Reads the file (a missing file is an empty store). On a syntax error the
    // store is left unchanged and `error` names the line.
    bool Load(std::string* error = nullptr);
    // Reads the file again when another process replaced or changed it since
    // the last load or save (reads are served from memory; changes refresh by
    // themselves before they apply).
    bool Refresh(std::string* error = nullptr);

    std::optional<Value> GetValue(const QString& key, const QString& name) const;
    bool SetValue(const QString& key, const QString& name, const Value& value);

    uint32_t GetDword(const QString& key, const QString& name, uint32_t defaultValue) const;
    bool SetDword(const QString& key, const QString& name, uint32_t value);
    QString GetString(const QString& key, const QString& name, const QString& defaultValue = {}) const;
    bool SetString(const QString& key, const QString& name, const QString& value);
    QStringList GetMultiString(const QString& key, const QString& name) const;
    bool SetMultiString(const QString& key, const QString& name, const QStringList& value);
    std::optional<std::vector<uint8_t>> GetBinary(const QString& key, const QString& name) const;
    bool SetBinary(const QString& key, const QString& name, const std::vector<uint8_t>& value);

    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    bool DeleteValue(const QString& key, const QString& name);
    // Deletes the key with all its subkeys and values. The empty path empties
    // the product key (which itself always exists).
    bool DeleteKey(const QString& key);
    // Replaces the key's values and subkeys with those of `contents` in one
    // change, saved at once: the file holds the old group or the new one,
    // never a half-written one. False for the product key itself.
    bool ReplaceKey(const QString& key, const orvia::RegKey& contents);
    // A copy of the key with everything below it; empty when it does not exist.
    std::optional<orvia::RegKey> GetKey(const QString& key) const;
    // Direct subkeys and value names, in the order they were created.
    QStringList EnumKeys(const QString& key) const;
    QStringList EnumValues(const QString& key) const;

    // Profile sections as the application reads them: a section is a direct
    // subkey of the product key ("Settings", "Preference", "Preferences").
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {}) const;
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    // Deletes one entry (the section's other entries stay); true when it
    // was there. An empty section or entry names nothing and is refused.
    bool DeleteProfileEntry(const QString& section, const QString& entry);

    // Writes the whole product key to a .reg profile file (version 5.00 syntax).
    // Files are written in UTF-8 (the registry editor on Windows writes
    // UTF-16LE with a byte-order mark; both are read).
    bool ExportReg(const std::string& path, std::string* error = nullptr) const;
    // Writes one key (a path relative to the product key, "" for the whole
    // product key) with its subkeys to a .reg file. False when the key does not
    // exist.
    bool ExportKey(const QString& key, const std::string& path, std::string* error = nullptr) const;
    // Merges a .reg profile file into the store, as the Windows registry editor
    // does ("[-key]" deletes a key, "name"=- deletes a value). Keys outside the
    // product key are ignored. A file with a syntax error is refused with its
    // line number and the store is left unchanged.
    bool ImportReg(const std::string& path, std::string* error = nullptr);
    // Replace the whole product key with the contents of a user profile: a
    // .reg text export (RestoreReg) or a registry hive (RestoreHive,
    // HiveFile.h). The file is read and parsed completely first and the new
    // tree saved in one atomic write: on any error the store keeps its
    // settings. The keys named in `keptKeys` (paths below the product key)
    // keep this machine's contents whatever the profile holds for them.
    bool RestoreReg(const std::string& path, std::string* error = nullptr, const QStringList& keptKeys = {});
    bool RestoreHive(const std::string& path, std::string* error = nullptr, const QStringList& keptKeys = {});
    // Writes the whole product key to a registry hive file, atomically (a
    // failed write leaves the old file whole).
    bool ExportHive(const std::string& path, std::string* error = nullptr) const;

private:
    bool RestoreTree(orvia::RegKey restored, const QStringList& keptKeys, std::string* error);

    struct Impl;
    std::string m_filePath;
    std::unique_ptr<Impl> m_impl;
    mutable std::recursive_mutex m_storeMutex; // guards m_impl's key tree
};
