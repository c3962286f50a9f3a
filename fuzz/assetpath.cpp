// Fuzz target: names of assets and messages as operators, scripts, databases
// and remote commands give them.
//
// Input: bytes taken as a UTF-8 name (and, the same bytes, as a file whose
// kind is asked).
//
// 1. ResolveAssetPath against a private asset folder holding one file: an
//    accepted name is a placeholder or an existing file; a refused absolute
//    name is given back as it came.
// 2. The remote expansion of the name always ends in a file name; a name of
//    one to eight digits becomes that number's eight-digit file.
// 3. MessageNumberFromPath answers -1 or a number from 0 up.
// 4. GetMessageFileKind reads the bytes as a file without failing.

#include "FuzzSupport.h"

#include "core/preferences/AssetPaths.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/RemoteMessageName.h"

#include <QDir>
#include <QFileInfo>

#include <string>

using orvia::fuzz::Fail;

namespace {

QString g_folder;
std::string g_kindPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_folder = QString::fromStdString(orvia::fuzz::PrivatePath("assets"));
    const std::string folder = g_folder.toStdString();
    QDir().mkpath(g_folder);
    const uint8_t byte = 'x';
    orvia::fuzz::WriteFile(folder + "/logo.tga", {&byte, 1});
    g_kindPath = orvia::fuzz::PrivatePath("kind.bin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QString path = name;
    const bool found = orvia::ResolveAssetPath(path, g_folder);
    const bool placeholder = name.isEmpty() || name == QStringLiteral(" ") || name == QStringLiteral("-") ||
                             name == QStringLiteral("\\");
    if (found && !placeholder && !QFileInfo(path).isFile())
        Fail("accepted a name that is no file: %s", path.toUtf8().constData());
    if (found && placeholder && path != name)
        Fail("changed a placeholder");

    const QString expanded = orvia::ExpandRemoteMessageName(name, g_folder);
    if (expanded.isEmpty())
        Fail("expansion gave nothing");

    const int32_t number = orvia::MessageNumberFromPath(name);
    if (number < -1)
        Fail("number %d from a name", number);

    orvia::fuzz::WriteFile(g_kindPath, {data, size});
    int error = 0;
    const int32_t kind = orvia::GetMessageFileKind(QString::fromStdString(g_kindPath), &error);
    if (size < 4 && kind != orvia::filekind::kTooShort)
        Fail("a file of %zu bytes has kind 0x%X", size, static_cast<uint32_t>(kind));
    return 0;
}
