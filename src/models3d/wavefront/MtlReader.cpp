#include "models3d/wavefront/MtlReader.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/wavefront/ModelText.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

// "Ns" runs from 0 to 1000 in the file, GL's shininess from 0 to 128.
constexpr float kFileShininessRange = 1000.0f;
constexpr float kGLShininessRange = 128.0f;

bool IsMaterialStart(std::string_view keyword)
{
    return !keyword.empty() && keyword[0] == 'n';
}

void ReadColour(LineWords& words, float* rgb)
{
    ReadFloats(words, rgb, 3);
}

// One statement applied to the current material.
void ApplyStatement(MeshModel& model, MaterialLayer& material, std::string_view keyword, LineWords& words)
{
    switch (keyword[0]) {
    case 'K':
        if (keyword == "Ka")
            ReadColour(words, material.ambient);
        else if (keyword == "Kd")
            ReadColour(words, material.diffuse);
        else if (keyword == "Ks")
            ReadColour(words, material.specular);
        break;
    case 'N':
        if (keyword == "Ns") {
            float value = 0.0f;
            if (ReadFloats(words, &value, 1) == 1)
                material.shininess = value / kFileShininessRange * kGLShininessRange;
        }
        break;
    case 'd':
        ReadFloats(words, &material.diffuse[3], 1);
        break;
    case 'm':
        if (keyword == "map_Kd") {
            const std::string_view file = words.Next();
            if (!file.empty()) {
                const QString name = QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
                const std::string resolved = ResolveModelRelativePath(model.path, name);
                // A name that is only a path prefix ("\\?\") names no file:
                // the material keeps what it had, never a file layer without a file.
                if (resolved.empty()) {
                    CLogger::Instance().Log(3, "Model", "Material %s: map_Kd \"%s\" names no file and is ignored",
                                            material.name.c_str(), name.toUtf8().constData());
                } else {
                    material.textureFile = QString::fromStdString(resolved);
                    material.kind = TextureLayerKind::File;
                }
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

void ReadMaterialLibraryText(MeshModel& model, std::string bytes)
{
    const ModelText text(std::move(bytes));
    uint32_t count = 1;
    for (const std::string_view line : text.Lines()) {
        LineWords words(line);
        const std::string_view keyword = words.Next();
        if (IsMaterialStart(keyword))
            ++count;
    }
    model.SetupMaterials(count);
    model.materials[0]->name = "default";

    uint32_t current = 0;
    for (const std::string_view line : text.Lines()) {
        LineWords words(line);
        const std::string_view keyword = words.Next();
        if (keyword.empty() || keyword[0] == '#')
            continue;
        if (IsMaterialStart(keyword)) {
            // The counting pass saw every one of these: `current` stays in the array.
            if (current + 1 < model.MaterialCount())
                ++current;
            model.materials[current]->name = std::string(words.Next());
            continue;
        }
        ApplyStatement(model, *model.materials[current], keyword, words);
    }
}

bool ReadMaterialLibrary(MeshModel& model, const QString& name)
{
    const std::string local = ResolveModelRelativePath(model.path, name);
    std::string bytes;
    if (!ModelText::ReadRegularFile(local, &bytes)) {
        model.materials.clear();
        model.texturedLayerCounts.clear();
        ShowModelMessage(&model, QStringLiteral("Error opening material file \"%1\" for \"%2\"")
                                     .arg(QString::fromStdString(local), model.path));
        return false;
    }
    ReadMaterialLibraryText(model, std::move(bytes));
    return true;
}

} // namespace orvia
