/*
 * Turns a triangle mesh into particles joined by springs and moves the mesh vertices in place.
 * Building records a pointer to each vertex position and stores each spring at both of its ends,
 * which the duplicate check, the spring count and the force pass all rely on. A step first gathers
 * all forces from unmoved positions and only then moves the free particles.
 */
#include "effects/SpringSheet.h"

#include "toolkit/StateSnapshot.h"

void SpringSheet::build(Mesh& mesh, int32_t anchorCount, const Vec3& gravity, float stiffness,
                        float damping) {
    particles_.clear();
    particles_.resize(static_cast<size_t>(mesh.vertexCount > 0 ? mesh.vertexCount : 0));
    for (size_t i = 0; i < particles_.size(); ++i) {
        particles_[i].index = static_cast<int32_t>(i);
        particles_[i].position = &mesh.vertices[i].position;
    }
    anchorCount_ = anchorCount;
    gravity_ = gravity;
    stiffness_ = stiffness;
    damping_ = damping;
    // A rebuild switches the pull off, so setAttraction has to be called after build.
    attract_ = false;
    attractStrength_ = 0.0f;
    const uint32_t limit = static_cast<uint32_t>(particles_.size());
    // An incomplete last triangle is ignored: with 7 indices only t = 0 and t = 3 run.
    for (int32_t t = 0; t + 2 < mesh.indexCount; t += 3) {
        const uint32_t a = mesh.indices[t];
        const uint32_t b = mesh.indices[t + 1];
        const uint32_t c = mesh.indices[t + 2];
        // One index out of range drops the whole triangle, including the edge between its valid
        // corners.
        if (a >= limit || b >= limit || c >= limit) {
            continue;
        }
        connect(static_cast<int32_t>(a), static_cast<int32_t>(b));
        connect(static_cast<int32_t>(b), static_cast<int32_t>(c));
        connect(static_cast<int32_t>(a), static_cast<int32_t>(c));
    }
}

bool SpringSheet::partners(int32_t a, int32_t b) const {
    for (const Spring& s : particles_[static_cast<size_t>(a)].springs) {
        if (s.partner == b) {
            return true;
        }
    }
    return false;
}

void SpringSheet::connect(int32_t a, int32_t b) {
    // An edge shared by two triangles must yield one spring, or it would pull twice as hard.
    if (a == b || partners(a, b)) {
        return;
    }
    Particle& p = particles_[static_cast<size_t>(a)];
    Particle& q = particles_[static_cast<size_t>(b)];
    const float rest = (*q.position - *p.position).length();
    p.springs.push_back({b, rest});
    q.springs.push_back({a, rest});
}

void SpringSheet::setAttraction(bool on, float strength, const Vec3& point) {
    attract_ = on;
    attractStrength_ = strength;
    attractPoint_ = point;
}

int32_t SpringSheet::springCount() const {
    size_t ends = 0;
    for (const Particle& p : particles_) {
        ends += p.springs.size();
    }
    // Triangles (0, 1, 2) and (2, 1, 3) share an edge, so they store 10 ends for 5 springs.
    return static_cast<int32_t>(ends / 2);
}

void SpringSheet::step() {
    for (auto p = particles_.rbegin(); p != particles_.rend(); ++p) {
        p->force.setAll(0.0f);
        p->visited = false;
    }
    for (Particle& p : particles_) {
        for (const Spring& s : p.springs) {
            Particle& q = particles_[static_cast<size_t>(s.partner)];
            // A visited partner has already applied this spring to both ends from its own list.
            if (q.visited) {
                continue;
            }
            Vec3 d = *q.position - *p.position;
            const float length = d.length();
            if (length >= kShortestSpring) {
                // Dividing by length makes d a unit direction. With rest 1, length 1.5 and
                // stiffness 0.2 the pull is 0.1 towards the partner; a compressed spring gives a
                // negative factor and pushes apart.
                d *= (length - s.rest) * stiffness_ / length;
                p.force += d;
                q.force -= d;
            }
        }
        p.visited = true;
    }
    for (auto p = particles_.rbegin(); p != particles_.rend(); ++p) {
        if (p->index < anchorCount_) {
            continue;
        }
        Vec3 g = gravity_;
        if (attract_) {
            g = attractPoint_ - *p->position;
            g.normalize();
            g *= attractStrength_;
        }
        p->velocity += p->force;
        p->velocity += g;
        *p->position += p->velocity;
        // Damping acts after the move, so it first shows in the next step. Without spring forces
        // the speed settles at g / (1 - damping): 0.1 for g = 0.01 and damping 0.9.
        p->velocity *= damping_;
    }
}

void SpringSheet::keepState(StateSnapshot& snapshot) {
    for (Particle& particle : particles_) {
        // Force and visit mark are reset at the start of each step; of these three, only velocity
        // carries motion onwards.
        snapshot.keep(particle.force);
        snapshot.keep(particle.velocity);
        snapshot.keep(particle.visited);
    }
}
