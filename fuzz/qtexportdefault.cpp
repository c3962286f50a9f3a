// Fuzz target: "QTExportDefault.dat", the QuickTime export's stored
// compression settings, as the exporter loads them into the standard
// compression component (SCSetSettingsFromAtomContainer of our layer).
//
// Input: the file's bytes.
//
// Checked besides crashes, hangs and over-allocation:
// - refused bytes leave the component as it was: the Animation codec at
//   normal quality;
// - taken bytes name a codec of the layer's list with qualities from 0 to
//   1024, and the component writes them back byte for byte.

#include "FuzzSupport.h"

#include "media/quicktime/CompressionSettingsBytes.h"
#include "media/quicktime/FfCodecTable.h"
#include "media/quicktime/FfQuickTimeLayer.h"

#include <cstdint>
#include <cstring>

using orvia::fuzz::Fail;

namespace {

using namespace orvia::qt;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFfQuickTimeLayer layer;
    if (size > static_cast<size_t>(kMaxHandleSize))
        return 0;
    ComponentInstance component = nullptr;
    if (layer.OpenADefaultComponent(StandardCompressionType, StandardCompressionSubType, &component) != noErr)
        Fail("the standard compression component did not open");
    Handle settings = layer.NewHandle(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(settings->bytes, data, size);
    const ComponentResult taken = layer.SCSetSettingsFromAtomContainer(component, settings);
    SCSpatialSettings spatial;
    layer.SCGetInfo(component, scSpatialSettingsType, &spatial);
    if (taken != noErr) {
        if (spatial.codecType != FourCharCode("rle ") || spatial.spatialQuality != codecNormalQuality)
            Fail("refused settings changed the component");
    } else {
        if (!FindFfCodec(spatial.codecType))
            Fail("taken settings name a codec the layer does not have");
        if (spatial.spatialQuality < codecMinQuality || spatial.spatialQuality > codecLosslessQuality)
            Fail("taken settings have a quality out of range");
        QTAtomContainer written = nullptr;
        if (layer.SCGetSettingsAsAtomContainer(component, &written) != noErr || !written ||
            static_cast<size_t>(written->size) != size || std::memcmp(written->bytes, data, size) != 0)
            Fail("taken settings do not write back as they were read");
        layer.DisposeHandle(written);
    }
    layer.DisposeHandle(settings);
    layer.CloseComponent(component);
    return 0;
}
