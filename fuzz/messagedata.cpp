// Fuzz target: message data blocks as a client hands them to SetMessageData:
// the bytes as an array of 8-bit elements, through the root object's
// dispatch table, on a canvas faked behind the message host. A block loads
// the canvas only when it decompresses to exactly its stated length; any
// other block loads nothing and leaves the cached message data alone.

#include "FuzzSupport.h"

#include "automation/ports/MessageHost.h"
#include "automation/root/MessageDataArray.h"
#include "automation/root/MessageDataBlock.h"
#include "automation/root/OrviaObject.h"
#include "platform/dispatch/Variant.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FuzzCanvas : public IMessageHost
{
public:
    bool HasCanvasDocument() const override { return true; }
    bool StoreMessageData(QByteArray* bytes) override
    {
        *bytes = canvas;
        return true;
    }
    bool LoadMessageData(const QByteArray& bytes, const QString&) override
    {
        ++loads;
        loaded = bytes;
        return true;
    }
    void ClearForNoMessageData(const QString&) override { ++clears; }
    std::optional<QByteArray>* MessageDataCache() override { return &cache; }
    QString MessageGUID() const override { return QString(); }
    void SetMessageGUID(const QString&) override {}
    int32_t ShownMessageNumber() const override { return 0; }
    QString MessageFilePath(int32_t, const QString&) const override { return QString(); }
    QString AssetDirectory(const QString&) const override { return QString(); }

    QByteArray canvas = QByteArrayLiteral("the canvas as it was");
    std::optional<QByteArray> cache;
    QByteArray loaded;
    int loads = 0;
    int clears = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzCanvas canvas;
    canvas.cache = QByteArrayLiteral("cached before");
    InstallService<IMessageHost>(&canvas);
    auto* root = new COrviaObject;
    Variant result;
    root->InvokeByName(QStringLiteral("SetMessageData"), DISPATCH_METHOD,
                       {CMessageDataArray::ToVariant(block), Variant::FromString(QStringLiteral("{guid}"))}, &result);
    root->Release();
    InstallService<IMessageHost>(nullptr);

    QByteArray unpacked;
    const bool complete = CMessageDataBlock::Unpack(block, &unpacked) == CMessageDataBlock::Unpacked::kComplete;
    if (size == 0 && canvas.clears != 1)
        orvia::fuzz::Fail("an empty block did not clear");
    if (size > 0 && canvas.loads != (complete ? 1 : 0))
        orvia::fuzz::Fail("%d loads of a block that is %s", canvas.loads, complete ? "complete" : "damaged");
    if (complete) {
        if (static_cast<uint32_t>(canvas.loaded.size()) != CMessageDataBlock::StatedLength(block))
            orvia::fuzz::Fail("loaded %lld bytes of a block stating %u", static_cast<long long>(canvas.loaded.size()),
                              CMessageDataBlock::StatedLength(block));
        if (!canvas.cache || *canvas.cache != canvas.loaded)
            orvia::fuzz::Fail("the cache does not hold the loaded data");
    } else if (size > 0 && (!canvas.cache || *canvas.cache != QByteArrayLiteral("cached before"))) {
        orvia::fuzz::Fail("a damaged block changed the cache");
    }
    return 0;
}
