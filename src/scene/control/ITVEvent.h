#pragma once

// CITVEvent: one data event of an interactive-TV event object: at its frame
// it sends either a trigger (transport A) or a package of web files
// (transport B) to the data inserter at its target address and port. The
// texts are 8-bit, as the message file stores them; the base page is a
// stored (backslash-separated) path.
//
// BuildDocument makes what is sent:
//   - a package in "Package" mode: the "<package mode=\"add\">" document
//     listing the base page and the files its HTML references in its folder
//     (CHtmlReferenceScanner), each under the HTML or image base;
//   - a package in "Trigger" mode: one "<trigger .../>" line for the page;
//   - a trigger: the BMML page, or, when the program's folder holds
//     "soap.txt" and "Send Soap" is on, the HTTP POST of its ATVEF text.

#include <cstdint>
#include <string>

class CArchive;

class CITVEvent
{
public:
    static constexpr int32_t kRecordVersion = 4;
    // Transports.
    static constexpr int32_t kTransportTrigger = 0;
    static constexpr int32_t kTransportPackage = 1;
    // Package modes.
    static constexpr int32_t kPackageFiles = 0;
    static constexpr int32_t kPackageTrigger = 1;

    // What the trigger documents depend on outside the event.
    struct DocumentOptions
    {
        bool soapSwitchFile = false;
        std::string soapNamespace;
        // The options of this program: "soap.txt" in its folder, the
        // namespace from the settings.
        static DocumentOptions FromProgram();
    };

    // The document sent for the event.
    std::string BuildDocument() const;
    std::string BuildDocument(const DocumentOptions& options) const;

    void Serialize(CArchive& ar);

    std::string basePage;
    std::string targetAddress;
    std::string targetPort;
    std::string htmlFileBase;
    std::string imageFileBase;
    std::string linkUrl;
    std::string linkType;
    std::string displayName;
    std::string scriptTrigger;
    std::string packageScriptTrigger;
    std::string expires;
    std::string spareText;
    int32_t frame = 0;
    int32_t transport = kTransportTrigger;
    int32_t packageMode = kPackageFiles;
    int32_t viewAs = 0;
    int32_t expiresEnabled = 0;
    int32_t pause = 0;
    int32_t sendSoap = 0;

private:
    std::string BuildPackage() const;
};
