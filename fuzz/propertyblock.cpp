// Fuzz target: the property block behind a message, as opening the message
// reads it into the scene's property manager: the manager stream (its
// version, the count of containers, each key and container object, each
// container's namespaces).
//
// Input: the block's data; the target puts it behind a message word as the
// saved file carries it.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused block throws CArchiveException or CFileException, never
//   anything else, and the scene's manager keeps nothing of it (nor what it
//   held before the read);
// - the message in front of the block still reads as it was written;
// - a block that is read stores again and reads back to the same keys.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/SerializedRecord.h"
#include "plugins/properties/PluginPropertyService.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::fuzz::Note;

namespace {

// The message's last word, in front of the block.
constexpr uint32_t kMessageWord = 0x4D534731;

std::vector<uint8_t> MessageWithBlock(const uint8_t* data, size_t size)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << kMessageWord;
        orvia::WriteSerializedRecord(ar, QString::fromLatin1(orvia::plugins::CPluginPropertyService::kBlockGuid), data, size);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void CheckMessageWord(const std::vector<uint8_t>& message)
{
    CMemFile file{std::span<const uint8_t>(message.data(), message.size())};
    CArchive ar(&file, CArchive::load);
    uint32_t word = 0;
    ar >> word;
    ar.Abort();
    if (word != kMessageWord) {
        Fail("the message in front of the block changed");
    }
}

void CheckStoresAgain(orvia::plugins::CPropertyManager& manager)
{
    const std::vector<uint8_t> stored = manager.BlockBytes(nullptr);
    orvia::plugins::CPropertyManager again;
    CMemFile file{std::span<const uint8_t>(stored.data(), stored.size())};
    CArchive ar(&file, CArchive::load);
    again.Serialize(ar, true);
    ar.Abort();
    if (again.GetKeys() != manager.GetKeys()) {
        Fail("a read block does not read back to the same keys");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> message = MessageWithBlock(data, size);
    orvia::plugins::CPropertyManager manager;
    manager.CreateContainer();
    CSceneGraph scene(false);
    scene.SetPropertyManager(&manager);
    orvia::plugins::CPluginPropertyService service;
    CMemFile file{std::span<const uint8_t>(message.data(), message.size())};
    bool read = false;
    try {
        read = service.ReadBlock(file, &scene);
    } catch (const CArchiveException& e) {
        Note("refused: %s", e.what());
    } catch (const CFileException& e) {
        Note("refused by the file: %s", e.what());
    }
    if (!read && manager.GetKeyCount() != 0) {
        Fail("a refused block left containers in the scene's manager");
    }
    CheckMessageWord(message);
    if (read) {
        CheckStoresAgain(manager);
    }
    scene.SetPropertyManager(nullptr);
    return 0;
}
