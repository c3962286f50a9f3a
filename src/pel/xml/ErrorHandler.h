#pragma once

// Receives the XML reader's errors. The first error is kept so that callers
// who ask get a clear reason (message, line and column); nothing is shown or
// logged.

#include "pel/object/WideString.h"

#include <string>

namespace orvia::pel {

struct XmlParseError {
    std::string message; // UTF-8, without the trailing line feed
    int line = 0;
    int column = 0;
};

class CErrorHandler {
public:
    CErrorHandler() = default;
    CErrorHandler(const CErrorHandler&) = delete;
    CErrorHandler& operator=(const CErrorHandler&) = delete;

    long AddRef() { return ++m_count; }
    long Release();

    void error(const char* message, int line, int column);
    void fatalError(const char* message, int line, int column);
    void ignorableWarning(const char*, int, int) {}

    bool HasError() const { return m_hasError; }
    const XmlParseError& FirstError() const { return m_first; }

private:
    ~CErrorHandler() = default;

    long m_count = 1;
    bool m_hasError = false;
    XmlParseError m_first;
};

} // namespace orvia::pel
