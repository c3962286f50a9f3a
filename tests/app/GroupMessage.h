#pragma once

// Message files written through the program's own save path: many plain
// group nodes (what the tests of bounded and stoppable loads read), the
// same stored under one id, a text window holding one template field (what
// an automation client fills), one holding two beside a 3D template (what a
// client walks element by element), and a playback event that reports a
// frame.

#include <QString>

#include <cstdint>
#include <string>

namespace orvia::test {

// Writes `nodes` group nodes as the message file `path`; false when the save
// failed.
bool WriteGroupMessage(const std::string& path, int32_t nodes);
// The same nodes, each stored under the one id `id` (a damaged or made-up
// file: a reader gives every node after the first an id of its own).
bool WriteGroupMessageOfOneId(const std::string& path, int32_t nodes, int32_t id);

// Writes a still of `frames` frames as the message file `path`: a text window
// (the canvas's size) holding template field `number`, named `name`, with
// `text` at `placement` (left, top, right, bottom in canvas pixels); false
// when the save failed. With `external` the window is marked for the
// external update (a read asks the remote system for its value); with
// `autoErase` a value typed into the field replaces its text.
struct FieldMessage
{
    int32_t number = 0;
    QString name;
    QString text;
    int32_t placement[4] = {};
    int32_t frames = 0;
    bool external = false;
    bool autoErase = false;
};
bool WriteFieldMessage(const std::string& path, const FieldMessage& field);

// The same still with two template fields in its text window (`first`
// giving the still's length), and beside the window an empty 3D template
// named "Headline"; false when the save failed.
bool WriteElementsMessage(const std::string& path, const FieldMessage& first, const FieldMessage& second);

// Writes a message of `frames` frames whose events node ("Events") holds a
// Frame Notify event of notification id `id` at `frame`; false when the
// save failed.
bool WriteFrameNotifyMessage(const std::string& path, int32_t frames, int32_t frame, int32_t id);

} // namespace orvia::test
