// Fuzz target: the .reg reader, as settings files and imported profiles reach it.
//
// Input: the bytes of a .reg file.
//
// 1. RegFile::Parse: a refusal must name the line ("line N: reason").
// 2. What it accepts is applied to an empty tree, written back with
//    RegFile::Write and parsed again: the writer's text must parse and give
//    the same tree (the store saves itself this way after every change).
// 3. The same bytes as a file imported by CRegistryStore::ImportReg into an
//    empty store on a file of the private folder: it must accept exactly what
//    the parser accepts, and the settings file it saves must load again.
// 4. Every board video-format record the profile holds is read: each value
//    of the wrong type or outside its limits keeps the default, so what is
//    read stays within the limits (a size of at least 1 pixel).

#include "FuzzSupport.h"

#include "mainframe/BoardVideoFormat.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

using orvia::fuzz::Fail;

namespace {

constexpr int32_t kFuzzBoardRecords = 17;

void CheckBoardRecords(const CRegistryStore& store)
{
    const CS start(720, 486, 9, 10, 0, 0, 29.97f);
    const orvia::BoardRasterLimits limits;
    for (int32_t board = 0; board < kFuzzBoardRecords; ++board) {
        const std::optional<orvia::BoardVideoFormat> format = orvia::ReadBoardVideoFormat(store, board, start, limits);
        if (!format) {
            continue;
        }
        const CS& read = format->standard;
        if (read.width < 1 || read.width > limits.width || read.height < 1 || read.height > limits.height) {
            Fail("board %d: a raster of %d x %d passed the limits", board, read.width, read.height);
        }
        if (!(read.frameRate >= 15.0f && read.frameRate <= 60.0f) && read.frameRate != start.frameRate) {
            Fail("board %d: a frame rate of %f passed the limits", board, static_cast<double>(read.frameRate));
        }
        if (read.aspectNumerator < 1 || read.aspectNumerator > 2000 || read.aspectDenominator < 1 ||
            read.aspectDenominator > 2000 || read.originX < 0 || read.originX > 2000 || read.originY < 0 ||
            read.originY > 2000) {
            Fail("board %d: an aspect or minimum outside its limits was taken", board);
        }
    }
}

std::string g_importPath;
std::string g_storePath;

void RemoveStoreFile()
{
    std::remove(g_storePath.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_importPath = orvia::fuzz::PrivatePath("import.reg");
    g_storePath = orvia::fuzz::PrivateFolder() + "/config/fuzz-store.reg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string error;
    const std::optional<orvia::RegDocument> document = orvia::RegFile::Parse(bytes, &error);
    if (!document) {
        orvia::fuzz::Note("refused: %s", error.c_str());
        if (error.rfind("line ", 0) != 0) {
            Fail("Parse refused the file with \"%s\" instead of \"line N: reason\"", error.c_str());
        }
        return 0;
    }

    orvia::fuzz::Note("read: %zu operations, %d sections outside the product key", document->operations.size(),
                      document->outsideKeys);
    orvia::RegKey tree;
    orvia::RegFile::Apply(*document, tree);
    const std::string written = orvia::RegFile::Write(tree, {});
    std::string again;
    const std::optional<orvia::RegDocument> reread = orvia::RegFile::Parse(written, &again);
    if (!reread) {
        Fail("the text RegFile::Write made does not parse: %s\n--- text ---\n%s", again.c_str(), written.c_str());
    }
    orvia::RegKey copy;
    orvia::RegFile::Apply(*reread, copy);
    if (!(copy == tree)) {
        Fail("the tree read back from RegFile::Write's text differs\n--- text ---\n%s\n--- text of the copy ---\n%s",
             written.c_str(), orvia::RegFile::Write(copy, {}).c_str());
    }

    orvia::fuzz::WriteFile(g_importPath, {data, size});
    RemoveStoreFile();
    {
        CRegistryStore store(g_storePath);
        std::string reason;
        if (!store.ImportReg(g_importPath, &reason)) {
            Fail("ImportReg refused a file that RegFile::Parse accepts: %s", reason.c_str());
        }
    }
    {
        CRegistryStore reloaded(g_storePath);
        std::string reason;
        if (!reloaded.Load(&reason)) {
            Fail("the settings file that ImportReg saved does not load: %s", reason.c_str());
        }
        CheckBoardRecords(reloaded);
    }
    RemoveStoreFile();
    return 0;
}
