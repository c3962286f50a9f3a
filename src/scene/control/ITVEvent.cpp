#include "scene/control/ITVEvent.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/control/HtmlReferenceScanner.h"
#include "scene/control/ITVDocuments.h"

#include <deque>

#include <sys/stat.h>

namespace {

// Record versions that changed the layout.
constexpr int32_t kITVVersionWithPause = 2;
constexpr int32_t kITVVersionWithPackageScript = 3;
constexpr int32_t kITVVersionWithSoap = 4;

std::string ITVAfterLast(const std::string& text, char separator)
{
    const size_t at = text.rfind(separator);
    return at == std::string::npos ? text : text.substr(at + 1);
}

std::string ITVPackageFileLine(const std::string& entry, const std::string& base)
{
    const std::string name = ITVAfterLast(entry, '\\');
    const size_t slash = name.rfind('/');
    const std::string subFolder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string fullBase = subFolder.empty() ? base : base + "/" + subFolder;
    return "\t<file base=\"" + orvia::itv::XmlEscape(fullBase) + "\" name=\"" + orvia::itv::XmlEscape(file)
         + "\"></file>\n";
}

} // namespace

CITVEvent::DocumentOptions CITVEvent::DocumentOptions::FromProgram()
{
    DocumentOptions options;
    const std::string folder = orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder();
    struct stat info {};
    options.soapSwitchFile =
        !folder.empty() && ::stat((folder + "/" + orvia::itv::kSoapSwitchFile).c_str(), &info) == 0;
    options.soapNamespace = orvia::ServiceOrDefault<CRegistryStore>()
                                .GetProfileString(QString::fromLatin1(orvia::itv::kSettingsSection),
                                                  QString::fromLatin1(orvia::itv::kSoapNamespaceValue),
                                                  QString::fromLatin1(orvia::itv::kDefaultSoapNamespace))
                                .toStdString();
    return options;
}

std::string CITVEvent::BuildDocument() const
{
    return BuildDocument(DocumentOptions::FromProgram());
}

std::string CITVEvent::BuildDocument(const DocumentOptions& options) const
{
    if (transport == kTransportPackage) {
        return BuildPackage();
    }
    if (options.soapSwitchFile && sendSoap != 0) {
        return orvia::itv::BuildSoapRequest(linkUrl, scriptTrigger, displayName, expires, options.soapNamespace);
    }
    return orvia::itv::BuildBmmlPage(linkUrl, displayName, scriptTrigger);
}

std::string CITVEvent::BuildPackage() const
{
    const size_t split = basePage.rfind('\\');
    const std::string folder = split == std::string::npos ? std::string() : basePage.substr(0, split + 1);
    const std::string page = split == std::string::npos ? basePage : basePage.substr(split + 1);
    if (packageMode == kPackageTrigger) {
        return "<trigger script=\"" + orvia::itv::XmlEscape(packageScriptTrigger) + "\" name=\""
             + orvia::itv::XmlEscape(page) + "\"/>\n";
    }
    std::deque<std::string> pages{page};
    std::deque<std::string> images;
    const std::string localFolder =
        folder.empty() ? std::string() : orvia::ServiceOrDefault<orvia::PathService>().Resolve(QString::fromStdString(folder));
    CHtmlReferenceScanner(localFolder).CollectLinkedFiles(page, &images, &pages);
    std::string document = "<package mode=\"add\">\n";
    for (const std::string& entry : pages) {
        document += ITVPackageFileLine(entry, htmlFileBase);
    }
    for (const std::string& entry : images) {
        document += ITVPackageFileLine(entry, imageFileBase);
    }
    return document + "</package>";
}

void CITVEvent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << packageMode << basePage << targetAddress << targetPort << htmlFileBase
           << imageFileBase << frame << linkUrl << linkType << displayName << scriptTrigger << packageScriptTrigger
           << expires << spareText << transport << viewAs << expiresEnabled << pause << sendSoap;
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("an ITV event record of a version this program does not read"));
    }
    ar >> packageMode >> basePage >> targetAddress >> targetPort >> htmlFileBase >> imageFileBase >> frame >> linkUrl
        >> linkType >> displayName;
    if (version < kITVVersionWithPackageScript) {
        ar >> scriptTrigger;
        packageScriptTrigger = scriptTrigger;
    } else {
        ar >> scriptTrigger >> packageScriptTrigger;
    }
    ar >> expires >> spareText >> transport >> viewAs >> expiresEnabled;
    pause = 0;
    sendSoap = 0;
    if (version >= kITVVersionWithPause) {
        ar >> pause;
    }
    if (version >= kITVVersionWithSoap) {
        ar >> sendSoap;
    }
}
