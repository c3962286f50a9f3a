#include "render/TexInfo.h"

TexInfo::~TexInfo() = default;
