#include "xmltemplates/builder/DescriptionReader.h"

#include "pel/xml/Element.h"
#include "scene/animation/AttributeIds.h"
#include "xmltemplates/builder/AttributeValues.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <vector>

namespace orvia::xmltemplates {

namespace {

// The element's child elements in order (text and other nodes skipped),
// each with a reference the holder releases.
class ReaderChildElements
{
public:
    explicit ReaderChildElements(pel::CElement& parent)
    {
        const int count = parent.GetChildCount();
        for (int i = 0; i < count; ++i) {
            if (pel::CElement* child = parent.GetChildElement(i))
                m_children.push_back(child);
        }
    }
    ~ReaderChildElements()
    {
        for (pel::CElement* child : m_children)
            child->Release();
    }
    ReaderChildElements(const ReaderChildElements&) = delete;
    ReaderChildElements& operator=(const ReaderChildElements&) = delete;
    std::vector<pel::CElement*>::const_iterator begin() const { return m_children.begin(); }
    std::vector<pel::CElement*>::const_iterator end() const { return m_children.end(); }

private:
    std::vector<pel::CElement*> m_children;
};

// Element names compare without regard to case (the local name).
QString ReaderElementName(pel::CElement& element)
{
    return QString::fromUtf16(element.GetTagName()).toLower();
}

QString ReaderText(const pel::WString& text)
{
    return QString::fromUtf16(text.c_str(), static_cast<qsizetype>(text.size()));
}

// The keys a keyframe's position attributes set.
struct ReaderKeyAttribute
{
    const char16_t* name;
    int32_t attribute;
};
constexpr ReaderKeyAttribute kReaderKeyAttributes[] = {
    {u"posXr", attr::XPosition},
    {u"posYr", attr::YPosition},
    {u"posZr", attr::ZPosition},
};

} // namespace

CDescriptionReader::CDescriptionReader(Defaults defaults) : m_defaults(std::move(defaults)) {}

bool CDescriptionReader::GetStringAttribute(pel::CElement& element, const char16_t* name, QString* value)
{
    pel::WString text;
    if (pel::Failed(element.GetAttribute(name, text)))
        return false;
    *value = ReaderText(text);
    return true;
}

bool CDescriptionReader::GetIntAttribute(pel::CElement& element, const char16_t* name, int32_t* value)
{
    QString text;
    if (!GetStringAttribute(element, name, &text))
        return false;
    *value = ReadIntValue(text);
    return true;
}

bool CDescriptionReader::GetDoubleAttribute(pel::CElement& element, const char16_t* name, double* value)
{
    QString text;
    if (!GetStringAttribute(element, name, &text))
        return false;
    *value = ReadDoubleValue(text);
    return true;
}

bool CDescriptionReader::GetBoolAttribute(pel::CElement& element, const char16_t* name, bool* value)
{
    QString text;
    return GetStringAttribute(element, name, &text) && ReadBoolValue(text, value);
}

bool CDescriptionReader::GetColorAttribute(pel::CElement& element, const char16_t* name, uint32_t* value)
{
    QString text;
    if (!GetStringAttribute(element, name, &text))
        return false;
    *value = ReadColorValue(text);
    return true;
}

std::unique_ptr<CTempFrameBuffer> CDescriptionReader::ReadFrameBuffer(pel::CElement& top) const
{
    auto frameBuffer = std::make_unique<CTempFrameBuffer>();
    frameBuffer->m_nNumber = m_defaults.currentFrameBuffer;
    if (ReaderElementName(top) != QLatin1String("framebuffer")) {
        ReadScene(*frameBuffer, top);
        return frameBuffer;
    }
    frameBuffer->m_bFromXML = true;
    GetIntAttribute(top, u"number", &frameBuffer->m_nNumber);
    GetBoolAttribute(top, u"autocreate", &frameBuffer->m_bAutoCreate);
    for (pel::CElement* child : ReaderChildElements(top))
        ReadScene(*frameBuffer, *child);
    return frameBuffer;
}

void CDescriptionReader::ReadScene(CTempFrameBuffer& frameBuffer, pel::CElement& element) const
{
    auto scene = std::make_unique<CTempScene>(&frameBuffer);
    if (m_defaults.currentScene)
        m_defaults.currentScene(frameBuffer.m_nNumber, &scene->m_nNumber, &scene->m_strName);
    CTempScene& made = *scene;
    frameBuffer.m_Scenes.push_back(std::move(scene));
    if (ReaderElementName(element) != QLatin1String("scene")) {
        ReadTransition(made, element);
        return;
    }
    made.m_bFromXML = true;
    GetIntAttribute(element, u"number", &made.m_nNumber);
    GetStringAttribute(element, u"name", &made.m_strName);
    GetBoolAttribute(element, u"autocreate", &made.m_bAutoCreate);
    for (pel::CElement* child : ReaderChildElements(element))
        ReadTransition(made, *child);
}

void CDescriptionReader::ReadTransition(CTempScene& scene, pel::CElement& element) const
{
    scene.m_Transitions.push_back(std::make_unique<CTempTransition>(&scene));
    CTempTransition& made = *scene.m_Transitions.back();
    if (ReaderElementName(element) != QLatin1String("transition")) {
        ReadNode(made, element);
        return;
    }
    made.m_bFromXML = true;
    GetStringAttribute(element, u"name", &made.m_strName);
    GetBoolAttribute(element, u"autocreate", &made.m_bAutoCreate);
    for (pel::CElement* child : ReaderChildElements(element))
        ReadNode(made, *child);
}

void CDescriptionReader::ReadNode(CTempTransition& transition, pel::CElement& element) const
{
    const QString kind = ReaderElementName(element);
    std::unique_ptr<CTempPrimitive> content = ReadContent(kind, element);
    if (!content && kind != QLatin1String("node"))
        return;
    auto node = std::make_unique<CTempNode>(&transition);
    node->m_bFromXML = true;
    if (content) {
        content->m_pNode = node.get();
        if (auto* window = dynamic_cast<CTemp2dText*>(content.get())) {
            for (const std::unique_ptr<CTemp2dTemplate>& textTemplate : window->m_Templates)
                textTemplate->m_pNode = node.get();
        }
        node->m_pContent = std::move(content);
    }
    GetStringAttribute(element, u"name", &node->m_strName);
    GetIntAttribute(element, u"inpoint", &node->m_nInPoint);
    GetIntAttribute(element, u"outpoint", &node->m_nOutPoint);
    GetBoolAttribute(element, u"proportional", &node->m_bProportional);
    for (pel::CElement* child : ReaderChildElements(element)) {
        if (ReaderElementName(*child) == QLatin1String("keyframe"))
            ReadKeyFrame(*node, *child);
    }
    transition.m_Nodes.push_back(std::move(node));
}

std::unique_ptr<CTempPrimitive> CDescriptionReader::ReadContent(const QString& kind, pel::CElement& element) const
{
    if (kind == QLatin1String("textwindow")) {
        auto window = std::make_unique<CTemp2dText>();
        ReadTextWindow(*window, element);
        return window;
    }
    if (kind == QLatin1String("crawl") || kind == QLatin1String("roll")) {
        std::unique_ptr<CTempAnimatedText> window;
        if (kind == QLatin1String("crawl"))
            window = std::make_unique<CTempCrawl>();
        else
            window = std::make_unique<CTempRoll>();
        ReadAnimatedText(*window, element);
        return window;
    }
    if (kind == QLatin1String("image")) {
        auto image = std::make_unique<CTempImage>();
        image->m_bFromXML = true;
        GetStringAttribute(element, u"filename", &image->m_strFileName);
        GetBoolAttribute(element, u"samesize", &image->m_bSameSize);
        return image;
    }
    if (kind == QLatin1String("movie")) {
        auto movie = std::make_unique<CTempMovie>();
        movie->m_bFromXML = true;
        GetStringAttribute(element, u"filename", &movie->m_strFileName);
        GetBoolAttribute(element, u"samesize", &movie->m_bSameSize);
        GetBoolAttribute(element, u"loop", &movie->m_bLoop);
        return movie;
    }
    if (kind == QLatin1String("event")) {
        auto event = std::make_unique<CTempEvent>();
        event->m_bFromXML = true;
        GetIntAttribute(element, u"frame", &event->m_nFrame);
        for (pel::CElement* child : ReaderChildElements(element)) {
            if (ReaderElementName(*child) != QLatin1String("activation"))
                continue;
            auto activation = std::make_unique<CTempEventActivation>();
            QString names;
            if (GetStringAttribute(*child, u"params", &names))
                activation->m_Names = ReadNameList(names);
            GetBoolAttribute(*child, u"replace", &activation->m_bReplace);
            event->m_Params.push_back(std::move(activation));
        }
        return event;
    }
    return nullptr;
}

void CDescriptionReader::ReadTextWindow(CTemp2dText& window, pel::CElement& element) const
{
    ReadText(window, element);
    for (pel::CElement* child : ReaderChildElements(element)) {
        if (ReaderElementName(*child) == QLatin1String("template"))
            ReadTemplate(window, *child);
    }
}

void CDescriptionReader::ReadAnimatedText(CTempAnimatedText& window, pel::CElement& element) const
{
    // A crawl's or roll's text is read as a number too; the number is kept
    // for clients that send one and used by nothing.
    GetIntAttribute(element, u"text", &window.m_nTextNumber);
    ReadText(window, element);
}

void CDescriptionReader::ReadText(CTempText& text, pel::CElement& element) const
{
    text.m_bFromXML = true;
    GetStringAttribute(element, u"text", &text.m_strText);
    // Only the last font counts; one without a colour cancels an earlier one's.
    for (pel::CElement* child : ReaderChildElements(element)) {
        if (ReaderElementName(*child) != QLatin1String("font"))
            continue;
        auto font = std::make_unique<CTempFont>();
        font->m_pOwner = &text;
        font->m_bHasColor = GetColorAttribute(*child, u"color", &font->m_nColor);
        text.m_pFont = std::move(font);
    }
}

void CDescriptionReader::ReadTemplate(CTemp2dText& window, pel::CElement& element) const
{
    auto textTemplate = std::make_unique<CTemp2dTemplate>();
    textTemplate->m_pWindow = &window;
    GetStringAttribute(element, u"name", &textTemplate->m_strName);
    GetIntAttribute(element, u"number", &textTemplate->m_nNumber);
    ReadText(*textTemplate, element);
    window.m_Templates.push_back(std::move(textTemplate));
}

void CDescriptionReader::ReadKeyFrame(CTempNode& node, pel::CElement& element) const
{
    int32_t frame = 0;
    if (!GetIntAttribute(element, u"frame", &frame))
        return;
    for (const ReaderKeyAttribute& key : kReaderKeyAttributes) {
        double value = 0.0;
        if (GetDoubleAttribute(element, key.name, &value))
            node.SetKey(frame, key.attribute, value);
    }
}

} // namespace orvia::xmltemplates
