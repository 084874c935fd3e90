// WAV and Ogg Vorbis decoding; FUZZ_OGG picks the decoder.
#include "engine/audio/AudioDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
#if FUZZ_OGG
    auto result = engine::AudioDecoder::DecodeOgg({data, size});
#else
    auto result = engine::AudioDecoder::DecodeWav({data, size});
#endif
    if (!result.ok() && result.error.empty()) __builtin_trap();
    return 0;
}
