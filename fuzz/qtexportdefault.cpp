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
namespace qt = orvia::qt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qt::CFfQuickTimeLayer layer;
    if (size > static_cast<size_t>(qt::kMaxHandleSize))
        return 0;
    qt::ComponentInstance component = nullptr;
    if (layer.OpenADefaultComponent(qt::StandardCompressionType, qt::StandardCompressionSubType, &component) != qt::noErr)
        Fail("the standard compression component did not open");
    qt::Handle settings = layer.NewHandle(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(settings->bytes, data, size);
    const qt::ComponentResult taken = layer.SCSetSettingsFromAtomContainer(component, settings);
    qt::SCSpatialSettings spatial;
    layer.SCGetInfo(component, qt::scSpatialSettingsType, &spatial);
    if (taken != qt::noErr) {
        if (spatial.codecType != qt::FourCharCode("rle ") || spatial.spatialQuality != qt::codecNormalQuality)
            Fail("refused settings changed the component");
    } else {
        if (!qt::FindFfCodec(spatial.codecType))
            Fail("taken settings name a codec the layer does not have");
        if (spatial.spatialQuality < qt::codecMinQuality || spatial.spatialQuality > qt::codecLosslessQuality)
            Fail("taken settings have a quality out of range");
        qt::QTAtomContainer written = nullptr;
        if (layer.SCGetSettingsAsAtomContainer(component, &written) != qt::noErr || !written ||
            static_cast<size_t>(written->size) != size || std::memcmp(written->bytes, data, size) != 0)
            Fail("taken settings do not write back as they were read");
        layer.DisposeHandle(written);
    }
    layer.DisposeHandle(settings);
    layer.CloseComponent(component);
    return 0;
}
