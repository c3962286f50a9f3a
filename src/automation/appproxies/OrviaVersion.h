#pragma once

// COrviaVersion: which version of the program a script or client talks to
// and where it is installed. The root object's Version makes a new one on
// every call. The numbers are read once, when it is made, from the version
// texts (the build's version "Version <major>.<minor>...", prefixed
// "Server " when the program runs for an automation client, and a comment
// text, "Build <number>" when the build has one); the texts and the
// folder are read again at every call.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

// The build number when the comment text names none.
inline constexpr int32_t kDefaultBuildNumber = 692;

struct VersionNumbers
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = kDefaultBuildNumber;
};

// The numbers of the two texts: the build the number after the comment's
// first blank; major and minor the numbers either side of the version
// text's first ".", the major read after the last blank before it. A
// number that cannot be read keeps its value.
VersionNumbers ParseVersionNumbers(const QString& versionText, const QString& commentText);

// The version and comment texts of this build, as the program runs now.
void ProgramVersionTexts(QString* versionText, QString* commentText);

class COrviaVersion : public CDispatchObject
{
public:
    COrviaVersion();

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "COrviaVersion"; }

    QString VersionInfo();
    QString Version();
    int32_t MajorVersion();
    int32_t MinorVersion();
    int32_t Build();
    // The program's folder, ending in "/".
    QString InstallationPath();

private:
    VersionNumbers m_numbers;
};

} // namespace orvia::automation
