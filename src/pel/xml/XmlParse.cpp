#include "pel/xml/XmlParse.h"

#include "pel/files/FileObject.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "pel/xml/Parser.h"
#include "pel/xml/SaxReader.h"

#include <libxml/uri.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvia::pel {

namespace {

// Runs the reader over the bytes and builds the document.
HRESULT ParseToDocument(const char* bytes, size_t size, const char* baseUrl, bool forceUtf8, CElement** document,
                        XmlParseError* error)
{
    if (document)
        *document = nullptr;
    auto* parser = new CParser();
    parser->AddRef();
    auto* errors = new CErrorHandler();
    HRESULT hr = CSaxReader(parser, errors).Parse(bytes, size, baseUrl, forceUtf8);
    if (error && errors->HasError())
        *error = errors->FirstError();
    CElement* root = parser->TakeRoot();
    parser->Release();
    errors->Release();
    if (Failed(hr) || !root) {
        SafeRelease(root);
        return Failed(hr) ? hr : PEL_E_FAILED;
    }
    if (!document) {
        root->Release();
        return hr;
    }
    auto* documentElement = new CElement(u"");
    documentElement->AppendChild(root);
    root->Release();
    const HRESULT valid = documentElement->Validate();
    if (Failed(valid)) {
        if (error) {
            error->message = "The document was refused by its validation.";
            error->line = error->column = 0;
        }
        documentElement->Release();
        return valid;
    }
    *document = documentElement;
    return valid;
}

// Regular files only: opening a pipe or a device could block the caller
// (the user-interface thread) for good. The file is opened without waiting
// and checked before a byte is read.
bool ReadWholeFile(const std::string& path, std::string& bytes, HRESULT& hr)
{
    errno = 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        hr = ErrorFromErrno(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        hr = PEL_E_ACCESSDENIED;
        return false;
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        hr = ErrorFromErrno(errno);
        ::close(descriptor);
        return false;
    }
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    hr = ok ? PEL_OK : PEL_E_READFAULT;
    return ok;
}

// The file path of a path or "file://" URL; false for any other URL.
bool LocalPath(const WString& pathOrUrl, std::string& path)
{
    const std::string narrow = NativePath(pathOrUrl);
    const size_t scheme = narrow.find("://");
    if (scheme == std::string::npos) {
        path = narrow;
        return true;
    }
    std::string name = narrow.substr(0, scheme);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "file")
        return false;
    std::string rest = narrow.substr(scheme + 3);
    if (rest.rfind("localhost/", 0) == 0)
        rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/')
        return false;
    char* unescaped = xmlURIUnescapeString(rest.c_str(), 0, nullptr);
    if (!unescaped)
        return false;
    path = unescaped;
    xmlFree(unescaped);
    return true;
}

void SetParseError(XmlParseError* error, const char* message)
{
    if (error) {
        error->message = message;
        error->line = error->column = 0;
    }
}

} // namespace

HRESULT ParseXmlFile(const WChar* pathOrUrl, CElement** document, XmlParseError* error)
{
    if (document)
        *document = nullptr;
    if (!pathOrUrl || !*pathOrUrl) {
        SetParseError(error, "No file was named.");
        return PEL_E_INVALIDARG;
    }
    std::string path;
    if (!LocalPath(pathOrUrl, path)) {
        SetParseError(error, "Only local files are read; network addresses are refused.");
        return PEL_E_ACCESSDENIED;
    }
    std::string bytes;
    HRESULT hr = PEL_OK;
    if (!ReadWholeFile(path, bytes, hr)) {
        SetParseError(error, "The file cannot be read.");
        return hr;
    }
    return ParseToDocument(bytes.data(), bytes.size(), path.c_str(), false, document, error);
}

HRESULT ParseXmlString(const WChar* text, CElement** document, XmlParseError* error)
{
    if (document)
        *document = nullptr;
    if (!text || !*text || WString(text) == u"-1")
        return PEL_XML_EMPTY_INPUT;
    // A byte-order mark inside the text is no part of the document.
    if (*text == 0xFEFF)
        ++text;
    std::string utf8;
    ToUtf8(utf8, text);
    return ParseToDocument(utf8.data(), utf8.size(), nullptr, true, document, error);
}

HRESULT ParseXmlBytes(const char* bytes, size_t size, CElement** document, XmlParseError* error)
{
    return ParseToDocument(bytes, size, nullptr, false, document, error);
}

} // namespace orvia::pel
