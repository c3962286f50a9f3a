#include "app/FileTypeRegistration.h"

#include "platform/log/Logger.h"
#include "platform/registry/SaveFileCommit.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

namespace orvia {

namespace {

// How long the database rebuild may take before start-up goes on without it.
constexpr int kMimeDatabaseWaitMs = 10000;

struct FileTypeKind
{
    const char* mimeType;
    const char* comment;
    const char* globs[2];
};

const FileTypeKind kFileTypeKinds[] = {
    {"application/x-orvia-message", "Orvia message", {"*.orv", "*.orm"}},
    {"application/x-orvia-playlist", "Orvia playlist", {"*.ply", "*.cpl"}},
    {"application/x-orvia-macro", "Orvia macro", {"*.omx", nullptr}},
};

std::string FileTypesDataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

// The program as one argument of a desktop entry's Exec key: quoted, with
// the characters the quoting reserves escaped, then "\" and "%" escaped for
// the key's own string rules.
std::string FileTypesExecArgument(const std::string& executable)
{
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

// Writes `text` unless the file holds it already; `changed` says whether it wrote.
bool FileTypesWrite(const std::string& path, const std::string& text, bool* changed)
{
    *changed = false;
    QFile current(QString::fromStdString(path));
    if (current.open(QIODevice::ReadOnly) && current.readAll() == QByteArray::fromStdString(text))
        return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    QSaveFile out(QString::fromStdString(path));
    if (error || !out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !orvia::CommitWhole(out)) {
        CLogger::Instance().Log(7, "SplashScreen", "Could not write %s", path.c_str());
        return false;
    }
    *changed = true;
    return true;
}

void FileTypesUpdateMimeDatabase(const std::string& mimeFolder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty()) {
        CLogger::Instance().Log(3, "SplashScreen", "update-mime-database is not installed: the desktop learns "
                                                   "Orvia's file types at its next database update");
        return;
    }
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    update.start(tool, {QString::fromStdString(mimeFolder)});
    if (!update.waitForFinished(kMimeDatabaseWaitMs) || update.exitStatus() != QProcess::NormalExit ||
        update.exitCode() != 0) {
        if (update.state() != QProcess::NotRunning) {
            update.kill();
            update.waitForFinished();
        }
        CLogger::Instance().Log(7, "SplashScreen", "update-mime-database %s failed: %s", mimeFolder.c_str(),
                                update.readAll().trimmed().constData());
    }
}

} // namespace

FileTypeFiles FileTypeFilePaths()
{
    const std::string data = FileTypesDataHome();
    return {data + "/mime/packages/orvia.xml", data + "/applications/orvia.desktop"};
}

std::string FileTypeMimePackageText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileTypeKind& kind : kFileTypeKinds) {
        text += std::string("  <mime-type type=\"") + kind.mimeType + "\">\n";
        text += std::string("    <comment>") + kind.comment + "</comment>\n";
        for (const char* glob : kind.globs) {
            if (glob)
                text += std::string("    <glob pattern=\"") + glob + "\"/>\n";
        }
        text += "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

std::string FileTypeDesktopEntryText(const std::string& executable)
{
    std::string types;
    for (const FileTypeKind& kind : kFileTypeKinds)
        types += std::string(kind.mimeType) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvia\n"
           "GenericName=On-air graphics\n"
           "Comment=Build and play on-air graphic messages\n"
           "Exec=" + FileTypesExecArgument(executable) + " %f\n"
           "Terminal=false\n"
           "Categories=AudioVideo;Video;\n"
           "MimeType=" + types + "\n";
}

bool RegisterFileTypes(const std::string& executable)
{
    CLogger::Instance().Log(1, "SplashScreen", "Registering Orvia File Types");
    const FileTypeFiles files = FileTypeFilePaths();
    bool packageChanged = false;
    bool entryChanged = false;
    const bool package = FileTypesWrite(files.mimePackage, FileTypeMimePackageText(), &packageChanged);
    const bool entry = FileTypesWrite(files.desktopEntry, FileTypeDesktopEntryText(executable), &entryChanged);
    if (packageChanged)
        FileTypesUpdateMimeDatabase(std::filesystem::path(files.mimePackage).parent_path().parent_path().string());
    return package && entry;
}

} // namespace orvia
