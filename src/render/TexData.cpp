#include "render/TexData.h"

TexData::~TexData() = default;
