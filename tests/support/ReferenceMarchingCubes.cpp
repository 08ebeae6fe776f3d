/*
 * Computes a metaball surface cube by cube as unshared triangles. ReferenceSampleField must run
 * first, and again whenever the sources move, because ReferenceMarch reads the stored values
 * without checking them. Positions and normals stay parallel, three entries to a triangle.
 */
#include "tests/support/ReferenceMarchingCubes.h"

#include "effects/MarchingCubesTables.h"

#include <algorithm>
#include <cmath>

void ReferenceSampleField(const Metaballs& blob, ReferenceSurface& out) {
    out.values.resize(Metaballs::kGridPoints);
    for (int p = 0; p < Metaballs::kGridPoints; ++p) {
        out.values[p] = blob.fieldValue(blob.gridPosition(p));
    }
}

void ReferenceMarch(const Metaballs& blob, ReferenceSurface& out) {
    const float iso = Metaballs::kThreshold;
    out.positions.clear();
    out.normals.clear();
    for (int c = 0; c < Metaballs::kCubeCount; ++c) {
        const Metaballs::CubeRecord& cube = blob.cube(c);
        float f[8];
        Vector3 p[8];
        int index = 0;
        for (int k = 0; k < 8; ++k) {
            f[k] = out.values[cube.corners[k]];
            p[k] = blob.gridPosition(cube.corners[k]);
            if (f[k] < iso) {
                // Bit k marks corner k as below the threshold: corners 0 and 3 alone give index 9.
                index |= 1 << k;
            }
        }
        if (index == 0 || index == 255) {
            // All corners lie on the same side, so the surface does not cross this cube.
            continue;
        }
        Vector3 edgePosition[12];
        Vector3 edgeNormal[12];
        for (int e = 0; e < 12; ++e) {
            if ((kCubeEdges.masks[index] & (1 << e)) == 0) {
                continue;
            }
            const int a = kCubeEdgeCorners[e][0];
            const int b = kCubeEdgeCorners[e][1];
            Vector3 q;
            // A corner almost on the threshold is used as it is; the third test avoids dividing by
            // a difference near zero.
            if (std::fabs(iso - f[a]) < 0.00001f) {
                q = p[a];
            } else if (std::fabs(iso - f[b]) < 0.00001f) {
                q = p[b];
            } else if (std::fabs(f[a] - f[b]) < 0.00001f) {
                q = p[a];
            } else {
                // With a threshold of 1 and corner values 0.5 and 2.5, mu is 0.25, a quarter of
                // the way from a to b.
                const float mu = (iso - f[a]) / (f[b] - f[a]);
                q = AddVectors(p[a], ScaleVector(SubtractVectors(p[b], p[a]), mu));
            }
            Vector3 n = MakeVector(0.0f, 0.0f, 0.0f);
            for (int i = 0; i < Metaballs::kSourceCount; ++i) {
                const Vector3 d = SubtractVectors(q, blob.source(i));
                // Dividing by the squared distance leaves a vector of length 1/distance, so nearer
                // sources turn the normal more.
                n = AddVectors(n, DivideVector(d, d.x * d.x + d.y * d.y + d.z * d.z));
            }
            edgePosition[e] = q;
            edgeNormal[e] = NormalizeVector(n);
        }
        // The row lists edge numbers and ends at -1; the edges it names need to be in the mask,
        // since others were never filled.
        for (int t = 0; kCubeTriangles[index][t] != -1; ++t) {
            out.positions.push_back(edgePosition[kCubeTriangles[index][t]]);
            out.normals.push_back(edgeNormal[kCubeTriangles[index][t]]);
        }
    }
}
