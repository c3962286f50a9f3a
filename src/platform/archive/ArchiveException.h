#pragma once

// CArchiveException: a stream that is not a valid archive, or an archive used
// against its direction. Thrown by value (see Exception.h).

#include "platform/archive/Exception.h"

class CArchiveException : public CException
{
public:
    // Cause codes, with the values stored and logged by the program.
    enum Cause : int {
        none = 0,
        genericException = 1,
        generic = 1,          // short name of genericException
        readOnly = 2,         // writing into an archive that loads
        endOfFile = 3,        // the stream ended inside a value
        writeOnly = 4,        // reading from an archive that stores
        badIndex = 5,         // an object or class reference that does not exist
        badClass = 6,         // an unknown class, or one of the wrong kind
        badSchema = 7,        // a stored version the reader does not accept
    };

    explicit CArchiveException(int cause = none, const QString& fileName = QString());
    // With a text that says what in the stream was refused (for example the
    // kind of object a reader cannot make); the error message ends with it.
    CArchiveException(int cause, const QString& fileName, const QString& detail);

    QString GetErrorMessage() const override;
    // The cause's name ("endOfFile", ...), or "unknown".
    static const char* CauseName(int cause);

    int m_cause;
    QString m_strFileName;
    QString m_strDetail;
};
