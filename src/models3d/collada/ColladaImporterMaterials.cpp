// CColladaImporter: the materials an instance binds, followed from the
// material through its effect's common profile to the image of its diffuse
// texture, and their model materials.

#include "models3d/collada/ColladaImporter.h"

#include "models3d/collada/ColladaImportSupport.h"
#include "models3d/collada/ColladaText.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/wavefront/ObjReader.h"

#include <QString>

#include <filesystem>
#include <system_error>

using namespace orvia::collada;

namespace {

constexpr const char* kFileScheme = "file://";

// The first child of `parent` named `kind` whose attribute equals the value.
orvia::pel::CElement* FindById(orvia::pel::CElement* parent, const char* kind, const char* attribute,
                               const std::string& value)
{
    std::vector<orvia::pel::CElement*> children;
    GetChildElements(parent, kind, children);
    for (orvia::pel::CElement* child : children) {
        if (GetElementAttribute(child, attribute) == value)
            return child;
    }
    return nullptr;
}

} // namespace

std::vector<ColladaMaterial> CColladaImporter::ReadBoundMaterials(Element* instance)
{
    std::vector<ColladaMaterial> result;
    Element* technique = GetChildElement(GetChildElement(instance, "bind_material"), "technique_common");
    std::vector<Element*> bindings;
    GetChildElements(technique, "instance_material", bindings);
    for (Element* binding : bindings) {
        ColladaMaterial material;
        material.symbol = GetElementAttribute(binding, "symbol");
        material.target = WithoutHash(GetElementAttribute(binding, "target"));
        if (Element* found = FindById(GetLibrary("library_materials"), "material", "id", material.target))
            material.effect = WithoutHash(GetElementAttribute(GetChildElement(found, "instance_effect"), "url"));
        if (Element* effect = FindById(GetLibrary("library_effects"), "effect", "id", material.effect)) {
            if (!ReadEffect(effect, material)) {
                Message(QStringLiteral(
                            "Material shader type not supported. Supported types are Phong/Lambert/Blinn/Constant"),
                        false);
                return result;
            }
        }
        ReadImagePath(material);
        result.push_back(std::move(material));
    }
    return result;
}

bool CColladaImporter::ReadEffect(Element* effect, ColladaMaterial& material)
{
    Element* profile = GetChildElement(effect, "profile_COMMON");
    Element* technique = GetChildElement(profile, "technique");
    Element* shader = nullptr;
    for (const char* kind : {"phong", "lambert", "blinn", "constant"}) {
        if ((shader = GetChildElement(technique, kind)))
            break;
    }
    if (!shader)
        return false;
    ReadColour(shader, "emission", material.emission, &material.hasEmission);
    ReadColour(shader, "ambient", material.ambient);
    ReadColour(shader, "diffuse", material.diffuse);
    if (Element* texture = GetChildElement(GetChildElement(shader, "diffuse"), "texture")) {
        material.hasTexture = true;
        material.texture = WithoutHash(GetElementAttribute(texture, "texture"));
        ResolveTexture(profile, material);
    }
    ReadColour(shader, "specular", material.specular);
    const auto readFloat = [&](const char* name, float& value) {
        if (Element* number = GetChildElement(GetChildElement(shader, name), "float"))
            value = ParseFloat(GetElementText(number));
    };
    readFloat("shininess", material.shininess);
    ReadColour(shader, "reflective", material.reflective);
    readFloat("reflectivity", material.reflectivity);
    ReadColour(shader, "transparent", material.transparent);
    readFloat("transparency", material.transparency);
    return true;
}

void CColladaImporter::ReadColour(Element* shader, const char* child, ColladaMaterial::Colour& colour, bool* found)
{
    Element* element = GetChildElement(GetChildElement(shader, child), "color");
    if (!element)
        return;
    const std::vector<float> values = ParseFloatList(element);
    if (values.empty())
        return; // an empty colour text keeps the colour
    if (values.size() < 4) {
        Warn(std::string("a ") + child + " colour holds " + std::to_string(values.size()) + " numbers, not 4");
        return;
    }
    for (size_t i = 0; i < 4; ++i)
        colour[i] = values[i];
    if (found)
        *found = true;
}

void CColladaImporter::ResolveTexture(Element* profile, ColladaMaterial& material)
{
    std::vector<Element*> parameters;
    GetChildElements(profile, "newparam", parameters);
    for (Element* parameter : parameters) {
        if (GetElementAttribute(parameter, "sid") != material.texture)
            continue;
        if (Element* source = GetChildElement(GetChildElement(parameter, "sampler2D"), "source")) {
            std::string text = GetElementText(source);
            RemoveWhitespace(text);
            material.texture = text;
            break;
        }
    }
    for (Element* parameter : parameters) {
        if (GetElementAttribute(parameter, "sid") != material.texture)
            continue;
        if (Element* init = GetChildElement(GetChildElement(parameter, "surface"), "init_from")) {
            std::string text = GetElementText(init);
            RemoveWhitespace(text);
            material.texture = text;
            break;
        }
    }
}

void CColladaImporter::ReadImagePath(ColladaMaterial& material)
{
    Element* image = FindById(GetLibrary("library_images"), "image", "id", material.texture);
    if (!image || material.texture.empty())
        return;
    std::string path = GetElementText(GetChildElement(image, "init_from"));
    if (path.empty()) {
        Warn("image \"" + material.texture + "\" names no file");
        return;
    }
    if (path.rfind(kFileScheme, 0) == 0)
        path.erase(0, std::string(kFileScheme).size());
    // "/C:/..." of a three-slash file address is a drive path.
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    std::vector<std::string> pieces;
    SplitByString(path, pieces, "%20");
    path.clear();
    for (size_t i = 0; i < pieces.size(); ++i)
        path += (i ? " " : "") + pieces[i];
    material.imagePath = path;
}

QString CColladaImporter::TexturePath(const std::string& imagePath)
{
    if (imagePath.empty())
        return {}; // no image: told where the image was read
    if (imagePath.find("://") != std::string::npos) {
        Warn("texture \"" + imagePath + "\" is no local file");
        return {};
    }
    const QString name = QString::fromStdString(imagePath);
    const std::string local = orvia::ResolveModelRelativePath(QString::fromStdString(m_filePath), name);
    std::error_code error;
    if (std::filesystem::exists(local, error) && !std::filesystem::is_regular_file(local, error)) {
        Warn("texture \"" + imagePath + "\" is no regular file");
        return {};
    }
    return QString::fromStdString(local);
}

void CColladaImporter::ConvertMaterial(orvia::MaterialLayer& layer, const ColladaMaterial& material)
{
    layer.Init(true);
    layer.name = material.target;
    layer.layerOpacity = 0.0f;
    if (material.hasTexture) {
        const QString file = TexturePath(material.imagePath);
        if (!file.isEmpty()) {
            layer.kind = orvia::TextureLayerKind::File;
            layer.textureEnabled = true;
            layer.textureFile = file;
        }
    }
    static constexpr ColladaMaterial::Colour kBlack{0.0f, 0.0f, 0.0f, 0.0f};
    const ColladaMaterial::Colour& emission = material.hasEmission ? material.emission : kBlack;
    for (size_t i = 0; i < 4; ++i) {
        layer.diffuse[i] = material.diffuse[i];
        layer.ambient[i] = material.ambient[i];
        layer.specular[i] = material.specular[i];
        layer.emission[i] = emission[i];
    }
    layer.shininess = material.shininess;
}
