#pragma once

// CStillStoreFtpFile: one connection to a still store over our dialect of
// FTP (docs/formats/still-store-ftp.md): volume folders "0" to "9" below
// the store's root, each with its still list "stills.lst", its pictures
// "<id>.vpb" and thumbnails "<id>.png". The connection lists volumes and
// stills (filtered), fetches thumbnails and pictures, reads headers, and
// stores a picture as a new still.
//
// Every remote name stays below the store's root: names with a folder
// separator, "..", a control character or one of \ : * ? " < > | are
// refused before anything is sent. The password is only handed to the
// FTP connection; it is never logged.

#include "devices/stillstore/StillStoreList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {
class CFtpConnection;
class CInternetSession;
}

namespace orvia::stillstore {

class CStillStoreFtpFile
{
public:
    static constexpr int32_t kVolumeCount = 10;
    static constexpr const char* kListName = "stills.lst";

    // `server` is a host name or address, optionally followed by ":port".
    CStillStoreFtpFile(std::string server, std::string userName, std::string password);
    ~CStillStoreFtpFile();
    CStillStoreFtpFile(const CStillStoreFtpFile&) = delete;
    CStillStoreFtpFile& operator=(const CStillStoreFtpFile&) = delete;

    // Non-zero when the connection is open.
    int32_t Connect();
    void Close();
    // The last error into `buffer` (cut to size - 1, terminated); non-zero
    // when there is one.
    int32_t GetLastHWError(char* buffer, size_t size) const;
    const std::string& LastError() const { return m_error; }

    // Options of later calls: "/timeout=<ms>", "/cut/aspect=PAL" or "NTSC".
    int32_t SetDefaults(const std::string& options);
    // Volume 0 to 9; false for any other.
    int32_t SetVolume(int32_t volume);
    int32_t Volume() const { return m_volume; }
    void SetFilter(const StillFilter& filter);

    // The volumes, "<digit> ..." each, then a summary "<n> file(s)" of the
    // stills of the current volume that pass the filter.
    int32_t DirList(const StillFilter& filter);
    // The stills of the current volume that pass the filter, from the 0-based
    // `first` on, at most `count`: "<id>\t<title>" each.
    int32_t GenerateFileList(int32_t first, int32_t count, int32_t detail);
    int32_t FileListSize() const;
    // Non-zero with the entry's text.
    int32_t FileListName(int32_t index, std::string& text) const;

    // The still's thumbnail into a local file; *path receives its name (the
    // caller deletes it).
    int32_t GetThumbnail(const std::string& id, std::string& path);
    int32_t GetHeader(const std::string& id, StillHeader* header);
    // The still's picture (.vpb) into `localPath`.
    int32_t GetPicture(const std::string& id, const std::string& localPath);
    // Stores the local .vpb file as a new still named by `remoteName`
    // ("<name>/vpb") with the header's description; the header's id (the
    // result text) is the new still's identifier.
    int32_t ExportFile(const std::string& remoteName, const std::string& localPath, StillHeader* header);

    // The host name and its IPv4 address, each with ":port" when the store
    // is not on port 21, so that a saved address reaches it again.
    std::string ServerName() const;
    std::string ServerIP() const;

    // A name the store can take as a still's title or a file name.
    static bool IsSafeName(const std::string& name);

private:
    bool ReadVolumeList(int32_t volume, std::vector<StillHeader>* stills);
    // Keeps the reason; 0.
    int32_t FailCall(const std::string& reason);
    std::string VolumeFolder(int32_t volume) const;

    std::string m_host;
    int m_port = 21;
    std::string m_userName;
    std::string m_password;
    std::unique_ptr<CInternetSession> m_session;
    std::unique_ptr<CFtpConnection> m_connection;
    int32_t m_volume = 0;
    StillFilter m_filter;
    std::string m_aspect;
    std::vector<std::string> m_list;
    std::string m_error;
};

} // namespace orvia::stillstore
