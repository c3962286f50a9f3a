#pragma once

// The texts an interactive-TV event sends to the data inserter, besides the
// package document: the BMML page of a trigger, the ATVEF trigger text, the
// SOAP envelope that carries it and the HTTP request around the envelope.
// Every outside value that enters one of these texts is escaped for XML
// (XmlEscape), so that a URL, name or script cannot change the document's
// structure. All texts are 8-bit (the bytes of the event's fields).

#include <string>
#include <string_view>
#include <vector>

namespace orvia::itv {

// The SOAP 1.1 namespaces of the envelope.
inline constexpr const char* kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kSoapEncodingStyle = "http://schemas.xmlsoap.org/soap/encoding/";
// The settings section and value of the play-out service's schema namespace,
// and its default (a local-host URL of that service).
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kSoapNamespaceValue = "ITV Soap Namespace";
inline constexpr const char* kDefaultSoapNamespace = "http://localhost/ServiceBroker/PlayXML.xsd";
// The file in the program's folder that switches triggers to SOAP over HTTP.
inline constexpr const char* kSoapSwitchFile = "soap.txt";

// One SOAP call: method, namespace and parameters (names paired with values
// by index; a missing value is empty).
struct CSoapCall
{
    std::string namespaceUri;
    std::string methodName;
    std::vector<std::string> parameterNames;
    std::vector<std::string> parameterValues;
};

// '"', '&', '\'', '<' and '>' as XML entities; every other byte is copied.
std::string XmlEscape(std::string_view text);

// The envelope of the call in the character set, without line breaks. The
// envelope is logged (channel "ITV"); nothing waits for anyone to read it.
std::string BuildSoapEnvelope(const CSoapCall& call, std::string_view charset);

// The ATVEF stream of one trigger, whole (no length limit).
std::string BuildAtvefText(std::string_view url, std::string_view script, std::string_view name,
                           std::string_view expires);

// The POST of the trigger's "PlayXML" call to the play-out service, with the
// envelope's length in bytes.
std::string BuildSoapRequest(std::string_view url, std::string_view script, std::string_view name,
                             std::string_view expires, std::string_view namespaceUri);

// The BMML page of a trigger.
std::string BuildBmmlPage(std::string_view url, std::string_view name, std::string_view script);

} // namespace orvia::itv
