// OBJ and JSON mesh files; FUZZ_OBJ picks the reader.
#include "engine/render/Mesh.h"
#include "engine/render/MeshFileReader.h"
#include "fuzz/FuzzSupport.h"

// Copies the input into a string and parses it as an OBJ or JSON mesh. Bad input may be refused,
// but a refusal with an empty error traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    std::string error;
#if FUZZ_OBJ
    auto mesh = engine::MeshFileReader::ReadObj(text, error);
#else
    auto mesh = engine::MeshFileReader::ReadJson(text, error);
#endif
    if (!mesh && error.empty()) __builtin_trap();
    return 0;
}
