// CFrameBufferKor: the board's start-up settings (the output's stored
// record, as board options in their order) and the squeeze board's stored
// switches, under "ZarnLE Config" of the product key.

#include "output/sdboard/FrameBufferKor.h"

#include "output/manager/HardwareSettingsRecord.h"
#include "output/sdboard/BlixInterface.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

namespace {

const QString kSqueezeKey = QStringLiteral("ZarnLE Config");
const QString kSqueezeBackground = QStringLiteral("SqzBoard Background");
const QString kSqueezeGraphicPlane = QStringLiteral("SqzBoard Graphic Plane");
const QString kSqueezeOnTop = QStringLiteral("SqzBoard Graphic Plane On Top");

// The options a record's switches choose between (on, off).
struct SettingPair
{
    int32_t whenSet;
    int32_t otherwise;
};
constexpr SettingPair kKeyInputPair{0, 1};
constexpr SettingPair kVideoInLayerPair{2, 3};
constexpr SettingPair kShapePair{19, 20};
constexpr SettingPair kKeyerPair{9, 8};
constexpr SettingPair kAncillaryPair{6, 7};
constexpr SettingPair kInvertPair{23, 24};
constexpr int32_t kOptionResetLine = 25;

int32_t SettingOf(const SettingPair& pair, bool set)
{
    return set ? pair.whenSet : pair.otherwise;
}

} // namespace

bool CFrameBufferKor::ApplyHardwareSettings(const HardwareSettingsRecord& record)
{
    // Every setting is sent even after a failure; the answer is the AND.
    bool all = SetStandard(static_cast<uint32_t>(record.videoStandard));
    all = SetOption(SettingOf(kKeyInputPair, record.keyInput), 0) && all;
    all = SetOption(SettingOf(kVideoInLayerPair, record.videoInLayer == 1), 0) && all;
    all = SetOption(SettingOf(kShapePair, record.shapeVideoIn), 0) && all;
    all = SetOption(SettingOf(kKeyerPair, record.internalKeyer), 0) && all;
    all = SetOption(SettingOf(kAncillaryPair, record.ancillaryPassThrough), 0) && all;
    all = SetOption(OutputOption::kHorizontalOffset, record.horizontalAdjust) && all;
    all = SetOption(OutputOption::kVerticalOffset, record.verticalAdjust) && all;
    all = SetOption(kOptionResetLine, record.ancillaryResetLine) && all;
    all = SetGenlock(record.genlock) && all;
    all = SetOption(SettingOf(kInvertPair, record.invertPal), record.colourPhase) && all;
    LoadSqueezeSettings();
    return all;
}

void CFrameBufferKor::LoadSqueezeSettings()
{
    if (!IsSqueezeBoard())
        return;
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const auto background = store.GetValue(kSqueezeKey, kSqueezeBackground);
    const auto plane = store.GetValue(kSqueezeKey, kSqueezeGraphicPlane);
    const auto onTop = store.GetValue(kSqueezeKey, kSqueezeOnTop);
    if (background)
        m_interface->SendCommand("\\SQ\\B\\" + std::to_string(background->number != 0 ? 1 : 0) + "\\1\\\\");
    if (plane && onTop)
        m_interface->SendCommand("\\SQ\\G\\" + std::to_string(plane->number != 0 ? 1 : 0) + "\\"
                                 + std::to_string(onTop->number != 0 ? 1 : 0) + "\\\\");
}

void CFrameBufferKor::StoreSqueezeSwitches(bool background, bool graphicPlane, bool graphicOnTop)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(kSqueezeKey, kSqueezeBackground, background ? 1 : 0);
    store.SetDword(kSqueezeKey, kSqueezeGraphicPlane, graphicPlane ? 1 : 0);
    store.SetDword(kSqueezeKey, kSqueezeOnTop, graphicOnTop ? 1 : 0);
}

} // namespace orvia
