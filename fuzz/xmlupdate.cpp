// Fuzz target: XML descriptions as a script hands them to XMLUpdate (source
// 1, the text itself), through the root object's dispatch table, onto a
// template update job that runs the scene builder's real first pass (the
// description model, with the running system's defaults from a fixed
// frame-buffer stand-in) and then names every object of the model as the
// builder's details and warnings do. The job is reached only with a parsed
// document, and the member always answers.

#include "FuzzSupport.h"

#include "automation/ports/XmlTemplateUpdate.h"
#include "automation/root/OrviaObject.h"
#include "pel/xml/Element.h"
#include "platform/dispatch/Variant.h"
#include "xmltemplates/builder/DescriptionReader.h"
#include "xmltemplates/builder/DescriptionTexts.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using namespace orvia;
using namespace orvia::automation;
using namespace orvia::xmltemplates;

// The frame buffers the first pass asks for its defaults: buffer 1 current,
// showing play item 3 "Current"; no other buffer has an item.
constexpr int32_t kFuzzCurrentBuffer = 1;
constexpr int32_t kFuzzCurrentItem = 3;

void FuzzCheckText(const QString& text)
{
    if (text.isEmpty())
        orvia::fuzz::Fail("an object of the description has no text");
}

void FuzzDescribeContent(CTempPrimitive& content)
{
    switch (content.GetType()) {
    case kTempImage:
        FuzzCheckText(DescribeImage(static_cast<CTempImage*>(&content), __LINE__));
        break;
    case kTempMovie:
        FuzzCheckText(DescribeMovie(static_cast<CTempMovie*>(&content), __LINE__));
        break;
    case kTempEvent:
        FuzzCheckText(DescribeEvent(static_cast<CTempEvent*>(&content), __LINE__));
        break;
    case kTempTextWindow:
    case kTempCrawl:
    case kTempRoll: {
        auto& window = static_cast<CTemp2dText&>(content);
        FuzzCheckText(DescribeTextWindow(&window, __LINE__));
        if (window.m_pFont)
            FuzzCheckText(DescribeFont(window.m_pFont.get(), __LINE__));
        for (const auto& textTemplate : window.m_Templates) {
            FuzzCheckText(DescribeTemplate(textTemplate.get(), __LINE__));
            if (textTemplate->m_pFont)
                FuzzCheckText(DescribeFont(textTemplate->m_pFont.get(), __LINE__));
        }
        break;
    }
    default:
        orvia::fuzz::Fail("a node content of no known kind");
    }
}

class FuzzTemplateUpdate : public IXmlTemplateUpdate
{
public:
    int32_t Run(pel::CElement& document, QString* errorText, int32_t* errorCode) override
    {
        pel::CElement* top = document.GetChildElement(0);
        if (!top)
            orvia::fuzz::Fail("the job got a document without a root element");
        CDescriptionReader::Defaults defaults;
        defaults.currentFrameBuffer = kFuzzCurrentBuffer;
        defaults.currentScene = [](int32_t number, int32_t* id, QString* name) {
            *id = number == kFuzzCurrentBuffer ? kFuzzCurrentItem : -1;
            *name = number == kFuzzCurrentBuffer ? QStringLiteral("Current") : QString();
        };
        std::unique_ptr<CTempFrameBuffer> description = CDescriptionReader(defaults).ReadFrameBuffer(*top);
        top->Release();
        FuzzCheckText(DescribeFrameBuffer(description.get(), __LINE__));
        for (const auto& scene : description->m_Scenes) {
            FuzzCheckText(DescribeScene(scene.get(), __LINE__));
            for (const auto& transition : scene->m_Transitions) {
                FuzzCheckText(DescribeTransition(transition.get(), __LINE__));
                for (const auto& node : transition->m_Nodes) {
                    FuzzCheckText(DescribeNode(node.get(), __LINE__));
                    if (node->m_pContent)
                        FuzzDescribeContent(*node->m_pContent);
                    for (const auto& key : node->m_KeyFrames) {
                        if (key.second->m_Values.empty())
                            orvia::fuzz::Fail("a key frame without a value");
                        FuzzCheckText(DescribeKeyFrame(key.second.get(), __LINE__));
                    }
                }
            }
        }
        errorText->clear();
        *errorCode = 0;
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzTemplateUpdate job;
    InstallService<IXmlTemplateUpdate>(&job);
    auto* root = new COrviaObject;
    Variant result;
    root->InvokeByName(QStringLiteral("XMLUpdate"), DISPATCH_METHOD, {Variant::FromI4(1), Variant::FromString(text)},
                       &result);
    root->Release();
    InstallService<IXmlTemplateUpdate>(nullptr);
    return 0;
}
