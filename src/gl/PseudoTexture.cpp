#include "gl/PseudoTexture.h"

PseudoTexture::~PseudoTexture() = default;
