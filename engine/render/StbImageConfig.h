#pragma once

// The stb_image options every user in this module shares; StbImage.cpp holds the implementation.
// JPEG is all we ask of it (PNG goes to libspng).
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
