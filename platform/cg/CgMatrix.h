// 4 x 4 matrix helpers of the Cg run time, on sixteen floats in GL's column-major order.
#pragma once

// out = a x b.
void cgMatrixMultiply(const float* a, const float* b, float* out);
void cgMatrixTranspose(const float* m, float* out);
// The inverse; false (out = m) when m is singular.
bool cgMatrixInvert(const float* m, float* out);
