/* codec.h: the C interface of the codec, callable from C++ too.
 * Buffers are plain byte arrays; wrap them in std::vector on the C++ side. */
#ifndef CODEC_H
#define CODEC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

int codec_encode(const unsigned char* in, size_t n, unsigned char* out);

#ifdef __cplusplus
}
#endif

#endif
