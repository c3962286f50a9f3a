// Fuzz target: the export options stored under "FileSave", as a damaged or
// hand-edited settings file leaves them.
//
// Input: the bytes of the eight values, each a length byte (0 to 7) and that
// many bytes, in the order Matte, SaveAlpha, InvertAlpha, FieldRender,
// InvertFields, ShapeVideo, UseSaveTitle, FollowActivation; a value the input
// ends before is missing.
//
// 1. The values go into the process's store and are read back as the option
//    word and the follow-activation bit: an option is on exactly when its
//    value is the one byte 1; another size or byte reads as off.
// 2. Writing every option off and reading again gives 0 for all of them.

#include "FuzzSupport.h"

#include "document/export/AnimationSaveParams.h"
#include "document/export/FileSaveRegistry.h"
#include "platform/registry/RegistryStore.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;

namespace {

struct FuzzFileSaveValue
{
    const char* name;
    uint32_t option;
};
constexpr std::array<FuzzFileSaveValue, 8> kFuzzFileSaveValues{{
    {"Matte", orvia::AnimationSaveParams::kMatte},
    {"SaveAlpha", orvia::AnimationSaveParams::kSaveAlpha},
    {"InvertAlpha", orvia::AnimationSaveParams::kInvertAlpha},
    {"FieldRender", orvia::AnimationSaveParams::kFieldRender},
    {"InvertFields", orvia::AnimationSaveParams::kInvertFields},
    {"ShapeVideo", orvia::AnimationSaveParams::kShapeVideo},
    {"UseSaveTitle", orvia::AnimationSaveParams::kClipToSafeTitle},
    {"FollowActivation", orvia::AnimationSaveParams::kFollowActivation},
}};
constexpr size_t kFuzzLongestValue = 7;
const QString kFuzzFileSaveKey = QStringLiteral("FileSave");

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kFuzzFileSaveKey);
    store.CreateKey(kFuzzFileSaveKey);
    uint32_t expectedOptions = 0;
    uint32_t expectedFollow = 0;
    size_t at = 0;
    for (const FuzzFileSaveValue& value : kFuzzFileSaveValues) {
        if (at >= size)
            break;
        const size_t wanted = data[at] % (kFuzzLongestValue + 1);
        ++at;
        const size_t length = std::min<size_t>(wanted, size - at);
        const std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        store.SetBinary(kFuzzFileSaveKey, QString::fromLatin1(value.name), bytes);
        if (bytes.size() == 1 && bytes[0] == 1) {
            // The follow bit is a word of its own (its value equals the
            // field-render option's), told apart by its value's name.
            if (std::string_view(value.name) == "FollowActivation")
                expectedFollow = value.option;
            else
                expectedOptions |= value.option;
        }
    }
    const uint32_t options = orvia::CFileSaveRegistry::ReadFileSaveSettings();
    if (options != expectedOptions)
        Fail("the options read 0x%x, the values hold 0x%x", options, expectedOptions);
    if (orvia::CFileSaveRegistry::ReadFollowActivation() != expectedFollow)
        Fail("follow activation read wrongly");
    orvia::CFileSaveRegistry::WriteFileSaveSettings(0, 0, 0, 0, 0, 0, 0, 0);
    if (orvia::CFileSaveRegistry::ReadFileSaveSettings() != 0 || orvia::CFileSaveRegistry::ReadFollowActivation() != 0)
        Fail("options written off read on");
    return 0;
}
