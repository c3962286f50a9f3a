// Fuzz target: XML descriptions as a script hands them to XMLUpdate (source
// 1, the text itself), through the root object's dispatch table, onto a
// template update job faked behind its port. The job is reached only with
// a parsed document, and the member always answers.

#include "FuzzSupport.h"

#include "automation/ports/XmlTemplateUpdate.h"
#include "automation/root/OrviaObject.h"
#include "pel/xml/Element.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FuzzTemplateUpdate : public IXmlTemplateUpdate
{
public:
    int32_t Run(pel::CElement& document, QString* errorText, int32_t* errorCode) override
    {
        if (!document.GetChildElement(0))
            orvia::fuzz::Fail("the job got a document without a root element");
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
