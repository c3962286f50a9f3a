#include "scene/control/ITVDocuments.h"

#include "platform/log/Logger.h"

namespace orvia::itv {

namespace {

constexpr const char* kITVDocumentsLogChannel = "ITV";
constexpr const char* kITVPlayMethod = "PlayXML";
constexpr const char* kITVEnvelopeCharset = "UTF-8";

std::string ConcatITVText(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

} // namespace

std::string XmlEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string BuildSoapEnvelope(const CSoapCall& call, std::string_view charset)
{
    const std::string method = XmlEscape(call.methodName);
    const std::string ns = XmlEscape(call.namespaceUri);
    std::string envelope = ConcatITVText({"<?xml version=\"1.0\" encoding=\"", charset, "\" standalone=\"no\"?>",
                                   "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"", kSoapEnvelopeNamespace, "\">",
                                   "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"", kSoapEncodingStyle, "\">",
                                   "  <m:", method, " xmlns:m=\"", ns, "\">"});
    for (size_t i = 0; i < call.parameterNames.size(); ++i) {
        const std::string name = XmlEscape(call.parameterNames[i]);
        const std::string value = i < call.parameterValues.size() ? XmlEscape(call.parameterValues[i]) : std::string();
        envelope += ConcatITVText({"    <", name, ">", value, "</", name, ">"});
    }
    envelope += ConcatITVText({"  </m:", method, ">", "</SOAP-ENV:Body>", "</SOAP-ENV:Envelope>"});
    // Logged, not shown: a box here would hold the sending thread until
    // somebody closed it.
    CLogger::Instance().Log(1, kITVDocumentsLogChannel, "SOAP envelope: %s\n", envelope.c_str());
    return envelope;
}

std::string BuildAtvefText(std::string_view url, std::string_view script, std::string_view name,
                           std::string_view expires)
{
    return ConcatITVText({"<ATVEFStream><trigger name=\"fragment\" transport=\"a\"> <triggerURL>", url,
                   "</triggerURL> <triggerscript>", script, "</triggerscript> <triggername>", name,
                   "</triggername> <triggerexpires>", expires,
                   "</triggerexpires></trigger><timeline loop=\"0\"> <event time=\"0:00\" "
                   "eventtype=\"trigger\">fragment</event></timeline></ATVEFStream>"});
}

std::string BuildSoapRequest(std::string_view url, std::string_view script, std::string_view name,
                             std::string_view expires, std::string_view namespaceUri)
{
    // The ATVEF stream goes as the value of the "xml" parameter, which the
    // envelope escapes.
    CSoapCall call;
    call.namespaceUri = std::string(namespaceUri);
    call.methodName = kITVPlayMethod;
    call.parameterNames = {"xml", "time", "priority"};
    call.parameterValues = {BuildAtvefText(url, script, name, expires),
                            "+0", "999"};
    const std::string envelope = BuildSoapEnvelope(call, kITVEnvelopeCharset);
    return "POST /ServiceBroker.exe HTTP/1.1\r\nContent-Length: " + std::to_string(envelope.size()) + "\r\n\r\n"
         + envelope;
}

std::string BuildBmmlPage(std::string_view url, std::string_view name, std::string_view script)
{
    return ConcatITVText({"<BMML Version=\"1.0\">\n",
                   "<MIXER>\n",
                   "\t<CHANNEL ID=\"A\" FrameBuffer=\"1\" Percent=\"100\" />\n",
                   "\t<CHANNEL ID=\"B\" FrameBuffer=\"\" />\n",
                   "\t<CHANNEL ID=\"P\" FrameBuffer=\"2\" />\n",
                   "</MIXER>\n",
                   "\t<PAGE Message=\"C:/WPEL/MESSAGE/.1234\" FrameBuffer=\"1\">\n",
                   "\t\t<FIELD>\n",
                   "\t\t\t<ID>001</ID>\n",
                   "\t\t\t<NAME>WPEL1</NAME>\n",
                   "\t\t\t<COOR>94,394,550,50</COOR>\n",
                   "\t\t\t<ITV>\n",
                   "\t\t\t\t\t<URL>", XmlEscape(url), "</URL>\n",
                   "\t\t\t\t\t<NAME>", XmlEscape(name), "</NAME>\n",
                   "\t\t\t\t\t<SCRIPT>", XmlEscape(script), "</SCRIPT>\n",
                   "\t\t\t</ITV>\n",
                   "\t\t</FIELD>\n",
                   "\t</PAGE>\n",
                   "</BMML>\n"});
}

} // namespace orvia::itv
