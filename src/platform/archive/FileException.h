#pragma once

// CFileException: a file operation that the system refused. Thrown by value
// (see Exception.h); m_lOsError keeps the errno value that caused it.

#include "platform/archive/Exception.h"

#include <cstdint>

class CFileException : public CException
{
public:
    // Cause codes, with the values stored and logged by the program.
    enum Cause : int {
        none = 0,
        genericException = 1,
        generic = 1,          // short name of genericException
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, int32_t osError = 0, const QString& fileName = QString());

    QString GetErrorMessage() const override;

    // The cause that best describes an errno value.
    static int OsErrorToCause(int osError);
    // Throws the exception for an errno value.
    [[noreturn]] static void ThrowOsError(int osError, const QString& fileName = QString());

    int m_cause;
    int32_t m_lOsError;
    QString m_strFileName;
};
