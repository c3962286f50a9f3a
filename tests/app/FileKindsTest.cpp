// Which part of the program opens a file, by its name.

#include "app/FileKinds.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(FileKinds, TheExtensionOfTheFilesOwnNameDecidesItsKind)
{
    const struct
    {
        const char* path;
        FileKind kind;
    } cases[] = {
        {"/m/00000123.orv", FileKind::Message},
        {"C:\\Messages\\00000123.ORV", FileKind::Message},
        {"/m/old.orm", FileKind::Message},
        {"/p/show.ply", FileKind::Playlist},
        {"/p/show.cpl", FileKind::Playlist},
        {"/c/clip.ccf", FileKind::ClipControl},
        {"/s/model.FBX", FileKind::FbxScene},
        {"/s/model.dae", FileKind::ColladaScene},
        {"/e/00000001.kyf", FileKind::Keyframes},
        {"/n/nodes.orn", FileKind::NodeFile},
        {"/h/page.htm", FileKind::Html},
        {"/h/page.html", FileKind::Html},
        {"/f/movie.swf", FileKind::Flash},
        {"/x/macros.omx", FileKind::Macro},
        {"/x/areas.saf", FileKind::SafeTitle},
        {"/x/user.reg", FileKind::Profile},
        {"/x/user.ORP", FileKind::Profile},
        {"/x/SqueezeBack.ini", FileKind::Squeezeback},
        // A folder whose name looks like a message does not make its files messages.
        {"/old.orv/notes.txt", FileKind::Unknown},
        {"/x/00000123.orv.bak", FileKind::Unknown},
        {"/x/playlist.ply/readme", FileKind::Unknown},
        {"/x/noextension", FileKind::Unknown},
        {"", FileKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileKindOf(QString::fromUtf8(c.path)), c.kind);
    }
}

} // namespace
} // namespace orvia
