#pragma once
// The one place that includes the OpenGL ES 3.0 header, so the renderer uses nothing beyond ES 3.0 and
// the same sources build for phones.
#include <GLES3/gl3.h>
