#pragma once
// Compiling and linking the renderer's GLSL ES 3.00 programs.
#include <string>

#include "platform/sdl/GlApi.h"

namespace platform::sdl {

// The linked program, or 0 with the compiler's log in error.
GLuint CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace platform::sdl
