// PNG and JPEG decoding; FUZZ_JPEG picks the decoder, so each format gets its own corpus.
#include "engine/render/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
#if FUZZ_JPEG
    auto image = engine::ImageCodec::DecodeJpeg({data, size}, &error);
#else
    auto image = engine::ImageCodec::DecodePng({data, size}, &error);
#endif
    if (!image && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
