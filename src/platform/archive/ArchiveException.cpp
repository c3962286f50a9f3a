#include "platform/archive/ArchiveException.h"

CArchiveException::CArchiveException(int cause, const QString& fileName)
    : m_cause(cause)
    , m_strFileName(fileName)
{
    SetWhat(GetErrorMessage());
}

CArchiveException::CArchiveException(int cause, const QString& fileName, const QString& detail)
    : m_cause(cause)
    , m_strFileName(fileName)
    , m_strDetail(detail)
{
    SetWhat(GetErrorMessage());
}

const char* CArchiveException::CauseName(int cause)
{
    switch (cause) {
    case none: return "none";
    case genericException: return "generic";
    case readOnly: return "readOnly";
    case endOfFile: return "endOfFile";
    case writeOnly: return "writeOnly";
    case badIndex: return "badIndex";
    case badClass: return "badClass";
    case badSchema: return "badSchema";
    default: return "unknown";
    }
}

QString CArchiveException::GetErrorMessage() const
{
    QString text;
    switch (m_cause) {
    case none: text = QStringLiteral("No archive error"); break;
    case readOnly: text = QStringLiteral("Tried to write to an archive opened for loading"); break;
    case endOfFile: text = QStringLiteral("Unexpected end of file while reading an archive"); break;
    case writeOnly: text = QStringLiteral("Tried to read from an archive opened for storing"); break;
    case badIndex: text = QStringLiteral("Invalid object or class reference in an archive"); break;
    case badClass: text = QStringLiteral("Unknown or unexpected class in an archive"); break;
    case badSchema: text = QStringLiteral("Unsupported version in an archive"); break;
    default: text = QStringLiteral("Invalid archive data"); break;
    }
    text += QStringLiteral(" (cause %1)").arg(m_cause);
    if (!m_strFileName.isEmpty()) {
        text += QStringLiteral(": ") + m_strFileName;
    }
    if (!m_strDetail.isEmpty()) {
        text += QStringLiteral(" - ") + m_strDetail;
    }
    return text;
}
