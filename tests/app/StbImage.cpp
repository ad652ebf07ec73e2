// stb_image's PNG reader, compiled once for the picture checks of this folder's tests.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
