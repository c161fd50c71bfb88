/*
 * Pairs a caller's pointer with a length; a C compiler sees an empty header.
 */
#ifndef SPAN_VIEW_H
#define SPAN_VIEW_H

#ifdef __cplusplus
#include <cstddef>

template <typename T>
class SpanView {
public:
  SpanView(const T* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t size() const { return size_; }

private:
  /* Not owned: the array must outlive the view. */
  const T* data_;
  std::size_t size_;
};
#endif

#endif
