#pragma once
#include "support/gl/RecordingGL.h"
