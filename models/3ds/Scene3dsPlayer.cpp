/*
 * Plays a 3D Studio scene in whole frames and draws it with OpenGL client arrays. PrepareCamera
 * and PrepareObject set up the tracks; AdvanceScene3ds then turns the time into a target frame and
 * steps towards it, adding a constant increment per track and choosing a new one at each key. The
 * results gather in the camera vectors and the object matrices that DrawScene3ds uses, so
 * preparation comes before the first draw and playback cannot run backwards.
 */
#include "models/3ds/Scene3dsPlayer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// (values[to] - values[from]) / (frames[to] - frames[from]); 0 for keys on the same frame.
Vector3 VectorStep(const KeyTrack& track, uint32_t from, uint32_t to) {
    // Widened before subtracting because the frames are unsigned: from 30 to 10 is -20, not a huge
    // wrapped count.
    const int64_t frames = static_cast<int64_t>(track.frames[to]) - track.frames[from];
    if (frames == 0) {
        return MakeVector(0.0f, 0.0f, 0.0f);
    }
    return DivideVector(SubtractVectors(track.values[to], track.values[from]),
                        static_cast<float>(frames));
}

// A step spread over the frames between previous and next; 0 when they are the same frame.
float PerFrame(float amount, uint16_t previous, uint16_t next) {
    const int frames = static_cast<int>(next) - static_cast<int>(previous);
    return frames == 0 ? 0.0f : amount / static_cast<float>(frames);
}

Vector3 PerFrame(Vector3 amount, uint16_t previous, uint16_t next) {
    const int frames = static_cast<int>(next) - static_cast<int>(previous);
    return frames == 0 ? MakeVector(0.0f, 0.0f, 0.0f)
                       : DivideVector(amount, static_cast<float>(frames));
}

uint16_t Low16(uint32_t frame) {
    return static_cast<uint16_t>(frame & 0xFFFF);
}

// At the frame where a playing track reaches the end of its key pair: ends the track when that
// was its last pair (false), else moves on to the next pair and gives its second key (true).
bool NextKeyPair(const KeyTrack& track, int32_t frame, uint8_t& active, TrackPlayback& playback,
                 uint32_t& key) {
    if (!active || frame != playback.nextFrame) {
        return false;
    }
    // The current pair is keyIndex and keyIndex + 1, so another pair needs a key at keyIndex + 2.
    // With three keys, index 0 moves on to keys 1 and 2, and index 1 ends the track. Index -1
    // means waiting for the first key and moves on to keys 0 and 1.
    if (static_cast<int64_t>(playback.keyIndex) + 2 >= track.keyCount) {
        active = 0;
        return false;
    }
    playback.previousFrame = playback.nextFrame;
    key = static_cast<uint32_t>(++playback.keyIndex) + 1;
    playback.nextFrame = Low16(track.frames[key]);
    return true;
}

// With fewer than two keys the position is left untouched, so the camera or target stays where the
// scene already had it.
void StartCameraTrack(const KeyTrack& track, Vector3& position, CameraPlayback& playback) {
    playback = CameraPlayback{};
    if (track.keyCount > 1) {
        playback.moving = 1;
        playback.step = VectorStep(track, 0, 1);
        playback.nextFrame = track.frames[1];
        playback.keyIndex = 0;
        position = track.values[0];
    }
}

void StepCameraTrack(const KeyTrack& track, uint32_t endFrame, int32_t frame, Vector3& position,
                     CameraPlayback& playback) {
    if (!playback.moving) {
        return;
    }
    // The step is added first; on the key's own frame the key's value then replaces the sum, so
    // rounding from the repeated additions is not carried past a key.
    position = AddVectors(position, playback.step);
    if (static_cast<int64_t>(frame) != static_cast<int64_t>(playback.nextFrame)) {
        return;
    }
    const uint32_t key = static_cast<uint32_t>(++playback.keyIndex);
    position = track.values[key];
    if (key + 1 >= track.keyCount) {
        playback.moving = 0;
        return;
    }
    playback.step = VectorStep(track, key, key + 1);
    playback.nextFrame = track.frames[key + 1];
    // A next key beyond the last frame stops the movement at the current key. The sum is widened
    // so that an endFrame of 0xFFFFFFFF does not wrap to 0.
    if (static_cast<uint64_t>(playback.nextFrame) >= static_cast<uint64_t>(endFrame) + 1) {
        playback.moving = 0;
    }
}

Matrix4 TranslationTo(Vector3 v) {
    return TranslationMatrix(v.x, v.y, v.z);
}

} // namespace

void PrepareCamera(Scene3ds& scene) {
    StartCameraTrack(scene.cameraNode.tracks[kNodePosition], scene.cameraPosition,
                     scene.cameraPlayback);
    StartCameraTrack(scene.targetNode.tracks[kNodePosition], scene.cameraTarget,
                     scene.targetPlayback);
}

void PrepareObject(SceneObject& object) {
    const KeyTrack& position = object.tracks[kTrackPosition];
    const KeyTrack& rotation = object.tracks[kTrackRotation];
    const KeyTrack& scale = object.tracks[kTrackScale];
    const Matrix4 p = position.keyCount > 0 ? TranslationTo(position.values[0]) : Matrix4();
    const Matrix4 r = rotation.keyCount > 0
                          ? AxisAngleMatrix(rotation.values[0].x, rotation.values[0].y,
                                            rotation.values[0].z, rotation.angles[0])
                          : Matrix4();
    const Matrix4 s = scale.keyCount > 0 ? InverseScaleMatrix(scale.values[0].x, scale.values[0].y,
                                                              scale.values[0].z)
                                         : Matrix4();
    const Matrix4 v = TranslationTo(object.pivot);
    // Two characters of the name choose the order in which position, rotation, scale and pivot are
    // combined. An object matching neither test keeps the matrix it had; if both match, the second
    // assignment wins.
    if (object.name[3] == 'k' || object.name[7] == 'B') {
        object.matrix = MatrixMultiply(MatrixMultiply(MatrixMultiply(p, r), s), v);
    }
    if (object.name[3] == 'p') {
        object.matrix = MatrixMultiply(MatrixMultiply(MatrixMultiply(MatrixMultiply(v, r), s), p),
                                       TranslationMatrix(-0.06f, 0.0f, -0.01f));
    }

    object.rotationActive = rotation.keyCount > 1 ? 1 : 0;
    if (object.rotationActive) {
        TrackPlayback& playback = object.rotationPlayback;
        playback.previousFrame = 0;
        // A track with its first key at frame 0 starts at once on keys 0 and 1. Any other waits
        // with index -1 and a zero step until the frame of key 0, where NextKeyPair raises the
        // index to 0 and hands back key 1.
        if (rotation.frames[0] == 0) {
            playback.nextFrame = Low16(rotation.frames[1]);
            playback.keyIndex = 0;
            // The key's angle is used as the turn since the key before it, so nothing is
            // subtracted, unlike for positions: 1.2 radians at frame 24 gives 0.05 per frame.
            object.rotationStep = PerFrame(rotation.angles[1], 0, playback.nextFrame);
            object.rotationAxis = rotation.values[1];
        } else {
            playback.nextFrame = Low16(rotation.frames[0]);
            playback.keyIndex = -1;
            object.rotationStep = 0.0f;
            object.rotationAxis = MakeVector(0.0f, 0.0f, 0.0f);
        }
    }

    // Two equal keys would only add zero steps, so such a track is not started. With three or more
    // keys it runs even if the first two are equal, since a later pair may move.
    const bool standsStill = position.keyCount == 2 &&
                             position.values[0].x == position.values[1].x &&
                             position.values[0].y == position.values[1].y &&
                             position.values[0].z == position.values[1].z;
    object.positionActive = position.keyCount > 1 && !standsStill ? 1 : 0;
    if (object.positionActive) {
        TrackPlayback& playback = object.positionPlayback;
        playback.previousFrame = 0;
        if (position.frames[0] == 0) {
            playback.nextFrame = Low16(position.frames[1]);
            playback.keyIndex = 0;
            object.positionStep = PerFrame(SubtractVectors(position.values[1], position.values[0]),
                                           0, playback.nextFrame);
        } else {
            playback.nextFrame = Low16(position.frames[0]);
            playback.keyIndex = -1;
            object.positionStep = MakeVector(0.0f, 0.0f, 0.0f);
        }
    }
}

void StepObject(SceneObject& object, int32_t frame) {
    const KeyTrack& rotation = object.tracks[kTrackRotation];
    // Refers to the playback that NextKeyPair updates, so after the call it shows the frames of
    // the new pair.
    const TrackPlayback& turn = object.rotationPlayback;
    uint32_t key = 0;
    if (NextKeyPair(rotation, frame, object.rotationActive, object.rotationPlayback, key)) {
        object.rotationStep = PerFrame(rotation.angles[key], turn.previousFrame, turn.nextFrame);
        object.rotationAxis = rotation.values[key];
    }
    const KeyTrack& position = object.tracks[kTrackPosition];
    const TrackPlayback& move = object.positionPlayback;
    if (NextKeyPair(position, frame, object.positionActive, object.positionPlayback, key)) {
        object.positionStep =
            PerFrame(SubtractVectors(position.values[key], position.values[key - 1]),
                     move.previousFrame, move.nextFrame);
    }
}

void StepCamera(Scene3ds& scene, int32_t frame) {
    StepCameraTrack(scene.cameraNode.tracks[kNodePosition], scene.endFrame, frame,
                    scene.cameraPosition, scene.cameraPlayback);
    StepCameraTrack(scene.targetNode.tracks[kNodePosition], scene.endFrame, frame,
                    scene.cameraTarget, scene.targetPlayback);
}

// Linear and not clamped: with endFrame 600, half of kScene3dsSeconds after startTime gives 300,
// and an earlier time than startTime gives a negative frame.
float TargetFrame(const Scene3ds& scene, float t) {
    return static_cast<float>(scene.endFrame) * ((t - scene.startTime) / kScene3dsSeconds);
}

void AdvanceScene3ds(Scene3ds& scene, float t) {
    const float target = TargetFrame(scene, t);
    // Frames are stepped singly because tracks change keys only on an exact frame match; a skipped
    // frame could miss a key for good. From frame 0 a target of 2.5 runs frames 1, 2 and 3. The
    // second condition keeps the increment from overflowing.
    while (static_cast<float>(scene.frame) < target &&
           scene.frame < std::numeric_limits<int32_t>::max()) {
        ++scene.frame;
        StepCamera(scene, scene.frame);
        for (uint16_t i = 0; i < scene.objectCount; ++i) {
            SceneObject& object = scene.objects[i];
            Matrix4 m;
            // Comes before the active flags are read, so a track that ends on this frame adds
            // nothing to it.
            StepObject(object, scene.frame);
            if (object.rotationActive) {
                m = MatrixMultiply(m, AxisAngleMatrix(object.rotationAxis.x, object.rotationAxis.y,
                                                      object.rotationAxis.z, object.rotationStep));
            }
            if (object.positionActive) {
                m = MatrixMultiply(m, TranslationTo(object.positionStep));
            }
            // The parent's frameDelta includes what it took from its own parent, which hands
            // movement down the hierarchy. Objects are stepped in index order, so it is this
            // frame's increment only where the parent has the lower index.
            if (object.parentNode != kNoParentNode && object.parentIndex < scene.objectCount) {
                m = MatrixMultiply(m, scene.objects[object.parentIndex].frameDelta);
            }
            object.matrix = MatrixMultiply(object.matrix, m);
            object.frameDelta = m;
        }
    }
}

void BuildViewMatrix(Scene3ds& scene) {
    Vector3 d = NormalizeVector(SubtractVectors(scene.cameraPosition, scene.cameraTarget));
    // Horizontal and at right angles to d: d = (0, 0, 1) gives (-1, 0, 0). Its length shrinks
    // towards zero as d nears the vertical, so past 0.99 fixed axes take over.
    Vector3 right = MakeVector(-d.z, 0.0f, d.x);
    if (std::fabs(d.y) > 0.99f) {
        d = MakeVector(0.0f, d.y > 0.0f ? 1.0f : -1.0f, 0.0f);
        right = MakeVector(1.0f, 0.0f, 0.0f);
    }
    const Vector3 up = CrossProduct(d, right);
    Matrix4 camera;
    // The position lands in m[12] to m[14], where OpenGL keeps the translation. The matrix places
    // the camera in the world; its inverse is the view.
    const Vector3 rows[4] = {right, up, d, scene.cameraPosition};
    for (int r = 0; r < 4; ++r) {
        camera.m[4 * r] = rows[r].x;
        camera.m[4 * r + 1] = rows[r].y;
        camera.m[4 * r + 2] = rows[r].z;
    }
    scene.viewMatrix = InverseMatrix(camera);
}

uint32_t SceneObjectTexture(const Scene3ds& scene, const SceneObject& object,
                            const std::vector<uint32_t>& textures) {
    // The first group decides the texture of the whole object. Without groups the slot reads as an
    // empty record with index 0, which selects the first material.
    const uint16_t material = object.groups[0].materialIndex;
    if (material >= kMaxMaterials) {
        return 0;
    }
    // A position in the scene's map-name table, so textures must be in that table's order.
    const uint16_t map = scene.materials[material].maps[kMapTexture].mapIndex;
    return map < textures.size() ? textures[map] : 0;
}

void DrawSceneObject(const Scene3ds& scene, const SceneObject& object,
                     const std::vector<uint32_t>& textures) {
    if (object.faces.empty() || object.vertices.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, SceneObjectTexture(scene, object, textures));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, object.vertices.data());
    glNormalPointer(GL_FLOAT, 0, object.normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, object.texCoords.data());
    // Three indices per face. Normals and texture coordinates are read at the same indices as the
    // vertices, so those arrays need an entry for each vertex in use.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * object.faces.size()), GL_UNSIGNED_SHORT,
                   object.faces.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DrawScene3ds(Scene3ds& scene, float t, const std::vector<uint32_t>& textures) {
    AdvanceScene3ds(scene, t);

    glLoadIdentity();
    BuildViewMatrix(scene);
    glLoadMatrixf(scene.viewMatrix.m);
    // Follows the loading of the view matrix, so it shifts the objects along the world's z axis,
    // not the camera's.
    glTranslatef(0.0f, 0.0f, -0.05f);

    auto drawObject = [&](int i) {
        if (i >= scene.objectCount) {
            return;
        }
        glPushMatrix();
        glMultMatrixf(scene.objects[i].matrix.m);
        DrawSceneObject(scene, scene.objects[i], textures);
        glPopMatrix();
    };
    // Every object in index order, both sides of every face: a file says nothing about which
    // of its objects are closed.
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < scene.objectCount; ++i) {
        if (i != kAdditiveObjects[0] && i != kAdditiveObjects[1]) {
            drawObject(i);
        }
    }
    // Adds the source, scaled by its alpha, to the picture. These objects come after the others
    // and write no depth, so they do not hide one another.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
    for (int i : kAdditiveObjects) {
        drawObject(i);
    }
    // Switched back on because a later clear of the depth buffer has no effect while depth writes
    // are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}
