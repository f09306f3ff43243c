// GL error reporting: drains glGetError and logs each error with where it was seen.
#pragma once

namespace engine {

// Logs every pending GL error as "OpenGL error 0x%04X in %s %s %d" (file, function, line).
// Returns the number of errors found; drawing goes on either way.
int checkGLError(const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_CHECK_GL_ERROR() ::engine::checkGLError(__FILE__, __FUNCTION__, __LINE__)
