// Float angle helpers of the object-style code. waveSin and waveCos take degrees; the others
// radians.
#pragma once

// sin(deg * pi / 180) * amplitude + offset.
float waveSin(float deg, float amplitude, float offset);
// cos(deg * pi / 180) * amplitude + offset.
float waveCos(float deg, float amplitude, float offset);

float sine(float radians);
float cosine(float radians);
float tangent(float radians);
// atan2(y, x).
float arcTangent2(float y, float x);
float absolute(float value);
