/* The peers of the coloring benchmarks, built here once. */
#define STB_CONNECTED_COMPONENTS_IMPLEMENTATION
#include <stb_connected_components.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
