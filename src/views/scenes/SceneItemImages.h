#pragma once

// The images of the scene windows' items, read from the program's image
// resources (gl/Resources): the scene graph's seven 32 x 16 lock and
// playout images (a padlock on the left, yellow, orange or red by the lock
// level; an eye on the right for the playout flag) and the scene tree's
// 16 x 16 persistent (a blue infinity sign) and plain (a dotted line)
// scene images.

#include <QIcon>

namespace orvia::scenes {

class CSceneItemImages
{
public:
    // Seven images: index i is the image of the value i + 1.
    static constexpr int kImageCount = 7;
    static constexpr int kNoImage = 16;
    static constexpr int kImageWidth = 32;
    static constexpr int kImageHeight = 16;

    // The index of an image value: value - 1 for 1 to 15, else kNoImage.
    // Indexes 7 to 15 (a marked primitive) have no image.
    static int IndexOf(int value);
    // The image of an index; a null icon for one without an image.
    static QIcon Icon(int index);
    // The scene tree's image of a scene entry.
    static QIcon SceneIcon(bool persistent);
    // The scene tree's image of a group item.
    static QIcon GroupIcon() { return SceneIcon(false); }
};

} // namespace orvia::scenes
