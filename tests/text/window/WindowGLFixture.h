#pragma once

// Fixtures of the text window tests that draw through a recording GL: the
// recording GL as every context type with the window context current, a
// host, and (for template tests) a window to place templates in. Also the
// small searches of recorded calls these tests share.

#include "support/gl/RecordingGL.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CLegacy2DElement;

namespace orvia::test {

using Calls = std::vector<std::string>;

// How many calls start with the prefix.
int CountPrefix(const Calls& calls, const std::string& prefix);
// The calls that start with the prefix, in order.
Calls Only(const Calls& calls, const std::string& prefix);

// The recording GL `gl` registered as every context type, the window
// context current; afterwards the thread's GL is as before.
class RecordingGLWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the window the text, lays it out and caches its characters.
    static void Fill(CWindow2D& window, const QString& text);

    ScopedHost host;
    RecordingGL gl;
};

// A window of kind 0 for template fields numbered from 1.
class TemplateWindowTest : public RecordingGLWindowTest
{
protected:
    // Places template `number` (named "Field <number>", 300 x 40, one below
    // the other) holding the text, and lays the window out.
    static CLegacy2DElement* AddTemplate(CWindow2D& w, int32_t number, const QString& text);

    CWindow2D window;
};

} // namespace orvia::test
