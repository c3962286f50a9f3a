#pragma once

// CFrameBufferExternalLibrary: one device library loaded from the folder
// "Plugins" beside the program (through CCheckedLibrary: by absolute path,
// from that folder only, nothing writable by others). Loading looks up the
// exports that the library's interface version asks for; a library that
// lacks one is released and unloaded again. After a successful load it has
// been given one AddFrameBufferExternalInterfaceReference (and the host's
// version through TransactInterfaceVersion when it has that export) and its
// output count is cached; unloading gives it one
// ReleaseFrameBufferExternalInterfaceReference.
//
// Every per-library operation forwards to its export and answers the
// fallback of the library's version when the export is absent.
// User-interface thread only (the library set has no lock).

#include "output/external/abi/OrviaDeviceLibrary.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvia {

class CCheckedLibrary;
class CStreamingVideoCaller;

class CFrameBufferExternalLibrary
{
public:
    static constexpr int32_t kHostVersion = ORVIA_DEVICE_HOST_VERSION;
    static constexpr int32_t kOutputsVersion = 10;   // up/downstream devices, output flags
    static constexpr int32_t kStreamingVersion = 14; // the library's streaming inputs
    // The device flags of a library without GetOutputFlags.
    static constexpr int32_t kDefaultOutputFlags = 0x10001;

    // Loads `path` (below `folder`); *hr is S_OK or E_FAIL.
    CFrameBufferExternalLibrary(std::string path, std::string folder, int32_t* hr);
    ~CFrameBufferExternalLibrary();
    CFrameBufferExternalLibrary(const CFrameBufferExternalLibrary&) = delete;
    CFrameBufferExternalLibrary& operator=(const CFrameBufferExternalLibrary&) = delete;

    int32_t Load();
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }
    const std::string& GetPath() const { return m_path; }
    // The file name without folder and extension ("Out" for ".../Out.so").
    std::string GetBaseName() const;

    int32_t AddReference();
    int32_t ReleaseReference();
    OrviaDevice* GetDevice(int32_t index);
    int32_t GetInterfaceVersion();
    int32_t TransactInterfaceVersion();
    // The library's own description under `key` ("FileDescription",
    // "ProductVersion", "LegalCopyright"; its optional GetLibraryInformation),
    // UTF-8, at most kLibraryInformationLimit bytes; empty when it has none.
    std::string GetLibraryInformation(const char* key) const;
    static constexpr size_t kLibraryInformationLimit = 1024;
    OrviaDevice* CreateUpstreamDevice(int32_t index);
    OrviaDevice* CreateDownstreamDevice(int32_t index);
    int32_t GetUpstreamDeviceCount();
    int32_t GetDownstreamDeviceCount();
    int32_t GetOutputCount(); // cached
    int32_t GetOutputFlags(int32_t local);
    int32_t GetUpstreamDeviceIndex(int32_t local);
    int32_t GetDownstreamDeviceIndex(int32_t local);
    int32_t GetStreamingVideoDeviceCount();
    int32_t GetStreamingVideoCount(int32_t device);
    // The library's stream (device, stream) wrapped once; the same wrapper
    // for the same pair. A failed answer is returned unchanged.
    int32_t GetStreamingVideoInterface(int32_t device, int32_t stream, CStreamingVideoCaller** out);

private:
    struct Exports;
    bool LookUpExports();

    std::string m_path;
    std::string m_folder;
    std::unique_ptr<CCheckedLibrary> m_library;
    std::unique_ptr<Exports> m_exports;
    int32_t m_outputCount = -1;
    int32_t m_version = -1;
    // Key (stream << 16) | (device & 0xFFFF).
    std::map<uint32_t, std::unique_ptr<CStreamingVideoCaller>> m_wrappers;
};

} // namespace orvia
