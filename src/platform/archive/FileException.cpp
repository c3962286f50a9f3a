#include "platform/archive/FileException.h"

#include <cerrno>
#include <cstring>

CFileException::CFileException(int cause, int32_t osError, const QString& fileName)
    : m_cause(cause)
    , m_lOsError(osError)
    , m_strFileName(fileName)
{
    SetWhat(GetErrorMessage());
}

int CFileException::OsErrorToCause(int osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case ENOTEMPTY: return removeCurrentDir;
    case EMLINK: return directoryFull;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EWOULDBLOCK:
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(int osError, const QString& fileName)
{
    throw CFileException(OsErrorToCause(osError), osError, fileName);
}

QString CFileException::GetErrorMessage() const
{
    QString text = QStringLiteral("File error (cause %1").arg(m_cause);
    if (m_lOsError != 0) {
        char buffer[256];
        // The GNU strerror_r returns the text, in the buffer or a static one.
        const char* reason = strerror_r(m_lOsError, buffer, sizeof buffer);
        text += QStringLiteral(", %1").arg(QString::fromLocal8Bit(reason));
    }
    text += QLatin1Char(')');
    if (!m_strFileName.isEmpty()) {
        text += QStringLiteral(": ") + m_strFileName;
    }
    return text;
}
