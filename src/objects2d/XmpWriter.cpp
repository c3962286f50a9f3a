#include "objects2d/XmpWriter.h"

#include "platform/log/Logger.h"

#include <exempi/xmp.h>

#include <cstdint>
#include <filesystem>
#include <ios>
#include <new>
#include <string>
#include <system_error>

namespace orvia {

namespace {

// The XMP Dynamic Media schema and its field-order property.
constexpr const char* kXmpWriterDynamicMedia = "http://ns.adobe.com/xmp/1.0/DynamicMedia/";
constexpr const char* kXmpWriterFieldOrder = "videoFieldOrder";
constexpr const char* kXmpWriterChannel = "Movies";
constexpr int32_t kXmpWriterLogLevel = 7;

[[noreturn]] void RaiseXmpError(const char* what)
{
    const int code = xmp_get_error();
    throw XmpError(code, std::string(what) + " failed (XMP error " + std::to_string(code) + ")");
}

// The field order's value as its number.
int XmpWriterFieldOrderOf(const std::string& value)
{
    if (value == "Upper")
        return XmpWriter::kFieldOrderUpper;
    if (value == "Lower")
        return XmpWriter::kFieldOrderLower;
    if (value == "Progressive")
        return XmpWriter::kFieldOrderProgressive;
    return XmpWriter::kFieldOrderMissing;
}

// The exceptions of an open, each logged by its kind; `where` names the
// call ("OpenFile" or "ReadFile").
template <typename Step>
bool XmpWriterGuarded(const char* where, const std::string& path, Step step)
{
    CLogger& log = CLogger::Instance();
    const bool read = std::string(where) == "ReadFile";
    try {
        return step();
    } catch (const XmpError& error) {
        if (read)
            log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "XMP_Error \"%s\" in XmpWriter::ReadFile(%s)", error.what(),
                    path.c_str());
        else
            log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "XMP Error \"%s\" in XMPWriter::OpenFile %s", error.what(),
                    path.c_str());
    } catch (const std::bad_alloc&) {
        log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "Memory Exception in XmpWriter::%s(%s)", where, path.c_str());
    } catch (const std::filesystem::filesystem_error& error) {
        log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "File Exception %d in XmpWriter::%s(%s)", error.code().value(),
                where, path.c_str());
    } catch (const std::ios_base::failure& error) {
        log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "File Exception %d in XmpWriter::%s(%s)", error.code().value(),
                where, path.c_str());
    } catch (const std::exception&) {
        log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "Exception in XmpWriter::%s(%s)", where, path.c_str());
    } catch (...) {
        log.Log(kXmpWriterLogLevel, kXmpWriterChannel, "Unknown exception in XmpWriter::%s(%s)", where, path.c_str());
    }
    return false;
}

} // namespace

XmpWriter::XmpWriter()
{
    if (!xmp_init())
        RaiseXmpError("Starting the XMP library");
    m_files = xmp_files_new();
    m_meta = xmp_new_empty();
    if (!m_files || !m_meta) {
        if (m_files)
            xmp_files_free(m_files);
        if (m_meta)
            xmp_free(m_meta);
        xmp_terminate();
        throw XmpError(0, "The XMP library made no file or metadata object");
    }
}

XmpWriter::~XmpWriter()
{
    if (m_open)
        xmp_files_close(m_files, XMP_CLOSE_NOOPTION);
    xmp_files_free(m_files);
    xmp_free(m_meta);
    xmp_terminate();
}

bool XmpWriter::OpenFile(const std::string& path)
{
    return XmpWriterGuarded("OpenFile", path, [&] {
        if (!Open(path, kOpenUpdateSmart, kOpenUpdateScan))
            RaiseXmpError("Opening the file for update");
        ReadMeta();
        return true;
    });
}

bool XmpWriter::ReadFile(const std::string& path)
{
    return XmpWriterGuarded("ReadFile", path, [&] {
        if (!Open(path, kOpenReadSmart, kOpenReadScan))
            RaiseXmpError("Opening the file");
        try {
            ReadMeta();
        } catch (...) {
            Close();
            throw;
        }
        return true;
    });
}

bool XmpWriter::Open(const std::string& path, unsigned smart, unsigned scan)
{
    if (m_open)
        Close();
    for (const unsigned flags : {smart, scan}) {
        if (xmp_files_open(m_files, path.c_str(), static_cast<XmpOpenFileOptions>(flags))) {
            m_nOpenFlags = flags;
            m_open = true;
            return true;
        }
    }
    return false;
}

// A file without metadata leaves m_meta empty.
void XmpWriter::ReadMeta()
{
    XmpPtr fresh = xmp_new_empty();
    if (!fresh)
        throw std::bad_alloc();
    if (!xmp_files_get_xmp(m_files, fresh) && xmp_get_error() != 0) {
        // The file was read but its packet is broken.
        xmp_free(fresh);
        RaiseXmpError("Reading the file's metadata");
    }
    xmp_free(m_meta);
    m_meta = fresh;
}

void XmpWriter::SetFieldOrder(const std::string& value)
{
    // Replaces the property, or adds it to metadata that lacks it.
    if (!xmp_set_property(m_meta, kXmpWriterDynamicMedia, kXmpWriterFieldOrder, value.c_str(), 0))
        RaiseXmpError("Setting the field order");
}

int XmpWriter::GetFieldOrder()
{
    XmpStringPtr text = xmp_string_new();
    if (!text)
        throw std::bad_alloc();
    const bool found = xmp_get_property(m_meta, kXmpWriterDynamicMedia, kXmpWriterFieldOrder, text, nullptr);
    const std::string value = found ? std::string(xmp_string_cstr(text)) : std::string();
    xmp_string_free(text);
    return found ? XmpWriterFieldOrderOf(value) : kFieldOrderMissing;
}

bool XmpWriter::Save()
{
    bool written = false;
    if (m_open && xmp_files_can_put_xmp(m_files, m_meta))
        written = xmp_files_put_xmp(m_files, m_meta);
    CloseFile();
    return written;
}

void XmpWriter::CloseFile()
{
    if (!m_open)
        return;
    m_open = false;
    if (!xmp_files_close(m_files, XMP_CLOSE_NOOPTION))
        RaiseXmpError("Closing the file");
}

// Closes without raising (the failure that made the caller close is the
// one it reports).
void XmpWriter::Close()
{
    if (m_open)
        xmp_files_close(m_files, XMP_CLOSE_NOOPTION);
    m_open = false;
}

} // namespace orvia
