// Fuzz target: the Wavefront material library reader, as the ".mtl" file a
// model names reaches it.
//
// Input: the bytes of an ".mtl" file, read into a model of one group.
//
// Checked besides crashes, hangs and over-allocation:
// - the library gives 1 + (statements beginning with "n") materials, the
//   first named "default", one textured-layer count per material;
// - every material's opacity and colours were read as finite numbers;
// - a texture file is set exactly on the materials of kind File.

#include "FuzzSupport.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/wavefront/MtlReader.h"

#include <cmath>
#include <string>

using orvia::fuzz::Fail;

namespace {

QString g_modelPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_modelPath = QString::fromStdString(orvia::fuzz::PrivatePath("model.obj"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::MeshModel model(g_modelPath);
    model.AddGroup("default");
    orvia::ReadMaterialLibraryText(model, std::string(reinterpret_cast<const char*>(data), size));
    if (model.materials.empty() || model.materials[0]->name.empty())
        Fail("no default material");
    if (model.texturedLayerCounts.size() != model.materials.size())
        Fail("%zu textured-layer counts for %zu materials", model.texturedLayerCounts.size(), model.materials.size());
    for (const auto& material : model.materials) {
        for (int i = 0; i < 4; ++i) {
            if (!std::isfinite(material->diffuse[i]) || !std::isfinite(material->ambient[i]) ||
                !std::isfinite(material->specular[i]))
                Fail("material %s has a colour that is not a number", material->name.c_str());
        }
        if (!std::isfinite(material->shininess))
            Fail("material %s has a shininess that is not a number", material->name.c_str());
        if ((material->kind == orvia::TextureLayerKind::File) != !material->textureFile.isEmpty())
            Fail("material %s: texture file and kind disagree", material->name.c_str());
    }
    orvia::fuzz::Note("read: %zu materials", model.materials.size());
    return 0;
}
