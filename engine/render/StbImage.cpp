// The program's one stb_image implementation. It is built without the undefined-behaviour
// sanitizer (see CMakeLists.txt): the packaged decoder shifts by out-of-range amounts on corrupt
// files, which is harmless on our targets but would abort sanitizer runs; the address sanitizer
// still watches it.
#define STB_IMAGE_IMPLEMENTATION
#include "engine/render/StbImageConfig.h"
