#include "xmltemplates/builder/DescriptionTexts.h"

#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

namespace orvia::xmltemplates {

namespace {

QString DescribeImpliedSuffix(bool fromXml)
{
    return fromXml ? QString() : QStringLiteral(", not from XML");
}

QString DescribeWithLocation(QString text, int32_t location)
{
    if (location >= 1)
        text += QStringLiteral(" at line: ") + QString::number(location);
    return text;
}

} // namespace

QString DescribeFrameBuffer(const CTempFrameBuffer* frameBuffer, int32_t location)
{
    if (!frameBuffer)
        return QStringLiteral("No frame buffer specified");
    return DescribeWithLocation(
        QStringLiteral("FB(id=%1%2)").arg(QString::number(frameBuffer->m_nNumber), DescribeImpliedSuffix(frameBuffer->m_bFromXML)),
        location);
}

QString DescribeScene(const CTempScene* scene, int32_t location)
{
    if (!scene)
        return QStringLiteral("No scene specified");
    return DescribeWithLocation(QStringLiteral("%1 -> Scene (name=%2, id=%3%4)")
                            .arg(DescribeFrameBuffer(scene->m_pFrameBuffer, kNoLocation), scene->m_strName,
                                 QString::number(scene->m_nNumber), DescribeImpliedSuffix(scene->m_bFromXML)),
                        location);
}

QString DescribeTransition(const CTempTransition* transition, int32_t location)
{
    if (!transition)
        return QStringLiteral("No transition specified");
    return DescribeWithLocation(QStringLiteral("%1 -> Transition (name=%2%3)")
                            .arg(DescribeScene(transition->m_pScene, kNoLocation), transition->m_strName,
                                 DescribeImpliedSuffix(transition->m_bFromXML)),
                        location);
}

QString DescribeNode(const CTempNode* node, int32_t location)
{
    if (!node)
        return QStringLiteral("No node specified");
    return DescribeWithLocation(QStringLiteral("%1 -> Node (name=%2%3)")
                            .arg(DescribeTransition(node->m_pTransition, kNoLocation), node->m_strName,
                                 DescribeImpliedSuffix(node->m_bFromXML)),
                        location);
}

QString DescribeImage(const CTempImage* image, int32_t location)
{
    if (!image)
        return QStringLiteral("No image specified");
    return DescribeWithLocation(QStringLiteral("%1 :: Image (filename=%2%3)")
                            .arg(DescribeNode(image->m_pNode, kNoLocation), image->m_strFileName,
                                 DescribeImpliedSuffix(image->m_bFromXML)),
                        location);
}

QString DescribeMovie(const CTempMovie* movie, int32_t location)
{
    if (!movie)
        return QStringLiteral("No movie specified");
    return DescribeWithLocation(QStringLiteral("%1 :: Movie (filename=%2%3)")
                            .arg(DescribeNode(movie->m_pNode, kNoLocation), movie->m_strFileName,
                                 DescribeImpliedSuffix(movie->m_bFromXML)),
                        location);
}

QString DescribeTextWindow(const CTemp2dText* window, int32_t location)
{
    if (!window)
        return QStringLiteral("No text window specified");
    // The last field is kept empty, as clients parse the text by its spaces.
    return DescribeWithLocation(QStringLiteral("%1 :: 2D Text Window ").arg(DescribeNode(window->m_pNode, kNoLocation)),
                        location);
}

QString DescribeTemplate(const CTemp2dTemplate* textTemplate, int32_t location)
{
    if (!textTemplate)
        return QStringLiteral("No template specified");
    const CTemp2dText* window = textTemplate->m_pWindow;
    const int32_t count = window ? static_cast<int32_t>(window->m_Templates.size()) : 0;
    return DescribeWithLocation(
        QStringLiteral("%1 :: 2D Template (1 of %2)").arg(DescribeTextWindow(window, kNoLocation), QString::number(count)),
        location);
}

QString DescribeFont(const CTempFont* font, int32_t location)
{
    if (!font)
        return QStringLiteral("No font specified");
    const CTempText* owner = font->m_pOwner;
    QString ownerText = QStringLiteral("Unknown Text");
    if (owner && owner->GetType() == kTempTextWindow)
        ownerText = DescribeTextWindow(static_cast<const CTemp2dText*>(owner), kNoLocation);
    else if (owner && owner->GetType() == kTempTemplate)
        ownerText = DescribeTemplate(static_cast<const CTemp2dTemplate*>(owner), kNoLocation);
    return DescribeWithLocation(ownerText + QStringLiteral(" :: Font"), location);
}

QString DescribeEvent(const CTempEvent* event, int32_t location)
{
    if (!event)
        return QStringLiteral("No event specified");
    return DescribeWithLocation(QStringLiteral("%1 :: Event (frame=%2%3)")
                            .arg(DescribeNode(event->m_pNode, kNoLocation), QString::number(event->m_nFrame),
                                 DescribeImpliedSuffix(event->m_bFromXML)),
                        location);
}

QString DescribeKeyFrame(const CTempKeyFrame* key, int32_t location)
{
    if (!key)
        return QStringLiteral("No Keyframe specified");
    const int32_t keys = key->m_pNode ? static_cast<int32_t>(key->m_pNode->m_KeyFrames.size()) : -1;
    return DescribeWithLocation(QStringLiteral("%1 :: Key (at frame %2, 1 of %3 keys, for %4 attributes)")
                            .arg(DescribeNode(key->m_pNode, kNoLocation), QString::number(key->m_nFrame), QString::number(keys),
                                 QString::number(key->m_Values.size())),
                        location);
}

} // namespace orvia::xmltemplates
