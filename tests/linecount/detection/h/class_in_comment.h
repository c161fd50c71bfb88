/*
 * buffer.h: a growable byte buffer. Each buffer is its own class of
 * allocation: see the template in buffer.c for how it grows.
 */
#ifndef BUFFER_H
#define BUFFER_H

#include <stdint.h>

typedef struct {
  uint8_t* data;
  size_t used, size;
} buffer_t;

int buffer_append(buffer_t* b, const void* bytes, size_t n);

#endif
