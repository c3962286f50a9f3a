// The root object's template update from an XML description: the XML
// itself or a file (a regular local file, never a network address), read
// by the pel reader, which loads no external entity or DTD, then handed to
// the template update job (the scene builder). Its result code and text
// stay for XMLError and XMLErrorString until the next update; the call
// answers 0 when the build completed, else the code, or the parse's error
// when the description does not parse (no build then).

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/XmlTemplateUpdate.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"

namespace orvia::automation {

namespace {

constexpr int32_t kXmlFromText = 1;
constexpr int32_t kXmlFromFile = 2;
const HRESULT kXmlUpdateNotImplemented = static_cast<HRESULT>(0x80004001u);
// The stored result before a build: code 0 with its text.
constexpr char kXmlUpdateSucceededText[] = "XML Update completed successfully";

} // namespace

int32_t COrviaObject::XMLUpdate(int32_t source, const Variant& parameter)
{
    return RunMember(this, "COrviaObject::XMLUpdate",
                     EntryLine("COrviaObject::XMLUpdate", this, QString::asprintf(",eUpdateSrc=%d", source)), [&] {
                         Variant value;
                         parameter.CopyDeref(&value);
                         m_xmlErrorText = QString::fromLatin1(kXmlUpdateSucceededText);
                         m_xmlErrorCode = 0;
                         if ((source != kXmlFromText && source != kXmlFromFile) || value.Type() != VT_BSTR)
                             return static_cast<int32_t>(kXmlUpdateNotImplemented);
                         const QString text = value.String();
                         const std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<size_t>(text.size()));
                         pel::CElement* document = nullptr;
                         const HRESULT parsed = source == kXmlFromText ? pel::ParseXmlString(wide.c_str(), &document)
                                                                       : pel::ParseXmlFile(wide.c_str(), &document);
                         if (parsed < 0 || !document) {
                             if (document)
                                 document->Release();
                             return static_cast<int32_t>(parsed < 0 ? parsed : kXmlUpdateNotImplemented);
                         }
                         // The program installs the job at start-up.
                         IXmlTemplateUpdate* update = XmlTemplateUpdate();
                         const int32_t result =
                             update ? update->Run(*document, &m_xmlErrorText, &m_xmlErrorCode)
                                    : static_cast<int32_t>(kXmlUpdateNotImplemented);
                         document->Release();
                         return result;
                     });
}

int32_t COrviaObject::XMLError()
{
    return RunMember(this, "COrviaObject::XMLError", EntryLine("COrviaObject::XMLError", this),
                     [this] { return m_xmlErrorCode; });
}

QString COrviaObject::XMLErrorString()
{
    return RunMember(this, "COrviaObject::XMLErrorString", EntryLine("COrviaObject::XMLErrorString", this),
                     [this] { return m_xmlErrorText; });
}

} // namespace orvia::automation
