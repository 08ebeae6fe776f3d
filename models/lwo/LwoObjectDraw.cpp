// LwoObject::drawLayers, apart from the reader so that programs which only read objects do not
// take in the GL entry points.
#include "models/lwo/LwoObject.h"

#include "toolkit/GraphicsSetup.h"

#include <GL/gl.h>

void LwoObject::drawLayers() const {
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Arrays left on by earlier drawing would be read with this object's indices.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    const int32_t needed = layers.empty() ? 0 : layers[0].pointCount();
    for (auto layer = layers.rbegin(); layer != layers.rend() && !triangleIndices.empty();
         ++layer) {
        if (layer->pointCount() < needed || layer->normals.size() != layer->points.size()) {
            continue;
        }
        glVertexPointer(3, GL_FLOAT, 12, layer->points.data());
        glNormalPointer(GL_FLOAT, 12, layer->normals.data());
        if (glLockArraysEXT != nullptr) {
            glLockArraysEXT(0, layer->pointCount());
        }
        glDrawElements(GL_TRIANGLES, triangleIndexCount(), GL_UNSIGNED_INT, triangleIndices.data());
        if (glUnlockArraysEXT != nullptr) {
            glUnlockArraysEXT();
        }
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_CULL_FACE);
}
