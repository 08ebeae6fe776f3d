// A mass-spring cloth over the vertices of a triangle mesh: one particle per vertex, which
// moves the mesh vertex itself, and one spring per mesh edge with the edge's length at build
// time as its rest length. The particles with an index below the anchor count are not moved by
// the simulation (their owner places them); the others swing under gravity (or a pull towards
// a point), the springs and damping, one fixed step per call.
#pragma once

#include "models/generated/Mesh.h"
#include "math/Vec3.h"

#include <cstdint>
#include <vector>

class StateSnapshot;

class SpringSheet {
public:
    struct Spring {
        int32_t partner;
        float rest;
    };
    struct Particle {
        int32_t index = 0;
        bool visited = false;
        Vec3 force{0.0f, 0.0f, 0.0f};
        Vec3* position = nullptr; // the mesh vertex's position
        Vec3 velocity{0.0f, 0.0f, 0.0f};
        std::vector<Spring> springs;
    };

    // Springs closer than this add no force.
    static constexpr float kShortestSpring = 5e-9f;

    // No particles.
    SpringSheet() = default;
    SpringSheet(const SpringSheet&) = delete;
    SpringSheet& operator=(const SpringSheet&) = delete;

    // One particle per vertex of the mesh (whose arrays must stay where they are while the
    // sheet is used) and, for each triangle's edges (A, B), (B, C), (A, C) in index order, a
    // spring between two particles that are not partners yet. Indices outside the vertex array
    // give no spring. Forces and velocities start at 0.
    void build(Mesh& mesh, int32_t anchorCount, const Vec3& gravity, float stiffness,
               float damping);
    // With on set, every free particle is pulled towards point with the given strength instead
    // of falling under gravity.
    void setAttraction(bool on, float strength, const Vec3& point);

    // Spring forces (k (L - rest) along each spring, once per spring), then for every free
    // particle, last first: velocity += force + gravity (or the pull); position += velocity;
    // velocity *= damping.
    void step();

    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    const Particle& particle(int32_t i) const { return particles_[static_cast<size_t>(i)]; }
    // Every spring counted once.
    int32_t springCount() const;
    int32_t anchorCount() const { return anchorCount_; }

    // Lists every particle's force, velocity and visit mark in snapshot (the positions are
    // the mesh's, which its owner keeps).
    void keepState(StateSnapshot& snapshot);

private:
    bool partners(int32_t a, int32_t b) const;
    void connect(int32_t a, int32_t b);

    std::vector<Particle> particles_;
    int32_t anchorCount_ = 0;
    bool attract_ = false;
    float attractStrength_ = 0.0f;
    Vec3 attractPoint_{0.0f, 0.0f, 0.0f};
    Vec3 gravity_{0.0f, 0.0f, 0.0f};
    float stiffness_ = 0.0f;
    float damping_ = 1.0f;
};
