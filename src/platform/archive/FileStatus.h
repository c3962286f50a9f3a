#pragma once

// CFileStatus: what CFile::GetStatus reports about a file.

#include <QString>

#include <cstdint>
#include <ctime>

struct CFileStatus
{
    std::time_t m_ctime = 0;      // last status change
    std::time_t m_mtime = 0;      // last modification
    std::time_t m_atime = 0;      // last access
    uint64_t m_size = 0;          // bytes
    bool m_isDirectory = false;
    bool m_readOnly = false;      // the user may not write it
    QString m_szFullName;         // absolute path
};
