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

#include "FuzzSupport.h"

#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <cstdio>
#include <string>
#include <string_view>

using orvia::fuzz::Fail;

namespace {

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
    }
    RemoveStoreFile();
    return 0;
}
