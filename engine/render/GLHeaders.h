// The one place that pulls in the OpenGL ES 2.0 headers for the engine.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
