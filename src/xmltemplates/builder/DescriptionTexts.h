#pragma once

// The texts that name the objects of an XML template description in the
// scene builder's failure details and warnings: each names its path from
// the frame buffer down ("FB(id=1) -> Scene (name=News, id=3) -> ..."),
// marks implied levels with ", not from XML", and, for a location of 1 or
// more, ends with " at line: <location>", the check that found the failure.
// An absent object gives its "No ... specified" text.

#include <QString>

#include <cstdint>

namespace orvia::xmltemplates {

struct CTemp2dTemplate;
struct CTemp2dText;
struct CTempEvent;
struct CTempFont;
struct CTempFrameBuffer;
struct CTempImage;
struct CTempKeyFrame;
struct CTempMovie;
struct CTempNode;
struct CTempScene;
struct CTempTransition;

// The location of a parent's part of a text, and of a text without one.
inline constexpr int32_t kNoLocation = -1;

QString DescribeFrameBuffer(const CTempFrameBuffer* frameBuffer, int32_t location);
QString DescribeScene(const CTempScene* scene, int32_t location);
QString DescribeTransition(const CTempTransition* transition, int32_t location);
QString DescribeNode(const CTempNode* node, int32_t location);
QString DescribeImage(const CTempImage* image, int32_t location);
QString DescribeMovie(const CTempMovie* movie, int32_t location);
// Text windows, crawls and rolls.
QString DescribeTextWindow(const CTemp2dText* window, int32_t location);
QString DescribeTemplate(const CTemp2dTemplate* textTemplate, int32_t location);
QString DescribeFont(const CTempFont* font, int32_t location);
QString DescribeEvent(const CTempEvent* event, int32_t location);
QString DescribeKeyFrame(const CTempKeyFrame* key, int32_t location);

} // namespace orvia::xmltemplates
