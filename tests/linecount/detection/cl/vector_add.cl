// Adds two vectors element by element.
__kernel void vector_add(__global const float *a,
                         __global const float *b,
                         __global float *out)
{
    size_t i = get_global_id(0);
    out[i] = a[i] + b[i];
}
