// Fuzz target: the node record alone (CNode::Serialize loading), as a node
// stream holds it at the start of each entry.
//
// Input: the archive bytes of one node record.
//
// The record is read into a new node that belongs to no scene. Checked
// besides crashes: a refused record throws CArchiveException; an accepted
// record stores, the stored record loads into a new node, and that node
// stores the same bytes.

#include "FuzzSupport.h"

#include "core/lock/LockSettings.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "scene/node/Node.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// Holds the target's reference on a node; the last release deletes it.
class NodeRef
{
public:
    NodeRef() : m_node(new CNode(nullptr, nullptr, false)) { m_node->AddRef("fuzz"); }
    ~NodeRef() { m_node->Release("fuzz"); }
    NodeRef(const NodeRef&) = delete;
    NodeRef& operator=(const NodeRef&) = delete;
    CNode* get() const { return m_node; }

private:
    CNode* m_node;
};

std::vector<uint8_t> Stored(CNode* node)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        node->Serialize(ar, nullptr);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

// Loads the bytes into a new node; fails when they do not load.
std::vector<uint8_t> Reloaded(const std::vector<uint8_t>& stored, const char* what)
{
    NodeRef node;
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        node.get()->Serialize(ar, nullptr);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("%s does not load: %s", what, e.what());
    }
    return Stored(node.get());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NodeRef node;
    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        node.get()->Serialize(ar, nullptr);
        ar.Abort();
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("node record refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("node record refused by the file: %s", e.what());
    }
    if (!accepted) {
        return 0;
    }
    orvia::fuzz::Note("node record read: \"%s\", id %d", node.get()->GetName().c_str(), node.get()->GetId());
    // The first store may normalise what was read; from then on the record is stable.
    const std::vector<uint8_t> once = Reloaded(Stored(node.get()), "a record stored from a loaded node");
    const std::vector<uint8_t> twice = Reloaded(once, "a record stored from a reloaded node");
    if (twice != once) {
        Fail("a stored node record loads into a node that stores differently");
    }
    return 0;
}
