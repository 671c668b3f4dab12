/*
 * Compares each requested binding with the value recorded last, calls GL when they differ, then
 * records the new value. The delete methods also forget a deleted name, since GL may hand the same
 * number out again and a stale match would skip a needed bind. Unknown marks make the next request
 * mismatch, and bindVertexArray uses them for state that changes along with the array object.
 */
#include "engine/render/GLStateCache.h"

#include <GLES2/gl2.h>

#include "engine/render/GLSupport.h"

namespace engine {

GLStateCache& GLStateCache::instance() {
    static GLStateCache cache;
    return cache;
}

void GLStateCache::invalidate() {
    activeUnit_ = -1;
    for (uint32_t& t : textures_) t = kUnknown;
    program_ = kUnknown;
    blendEnabled_ = -1;
    blendKnown_ = false;
    arrayBuffer_ = kUnknown;
    elementBuffer_ = kUnknown;
    attribsKnown_ = false;
    vertexArray_ = kUnknown;
}

void GLStateCache::bindTexture(int unit, unsigned texture) {
    if (unit < 0 || unit >= kTextureUnits) return;
    // The unit is switched even when the texture is already bound there, since later GL texture
    // calls act on the active unit.
    if (activeUnit_ != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        activeUnit_ = unit;
    }
    if (textures_[unit] != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        textures_[unit] = texture;
    }
}

void GLStateCache::deleteTexture(unsigned texture) {
    if (texture == 0) return;
    for (uint32_t& t : textures_) {
        if (t == texture) t = kUnknown;
    }
    glDeleteTextures(1, &texture);
}

void GLStateCache::useProgram(unsigned program) {
    if (program_ != program) {
        glUseProgram(program);
        program_ = program;
    }
}

void GLStateCache::deleteProgram(unsigned program) {
    if (program == 0) return;
    if (program_ == program) program_ = kUnknown;
    glDeleteProgram(program);
}

void GLStateCache::setBlendFunc(const BlendFunc& blend) {
    bool enable = blend != BlendFunc::disabled();
    if (blendEnabled_ != int(enable)) {
        if (enable) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blendEnabled_ = int(enable);
    }
    // While blending is off the function is left alone and stays recorded: setting a func,
    // disabling, then setting the same func costs one glEnable and no second glBlendFunc.
    if (enable && (!blendKnown_ || blend_ != blend)) {
        glBlendFunc(blend.src, blend.dst);
        blend_ = blend;
        blendKnown_ = true;
    }
}

void GLStateCache::bindArrayBuffer(unsigned buffer) {
    if (arrayBuffer_ != buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        arrayBuffer_ = buffer;
    }
}

void GLStateCache::bindElementBuffer(unsigned buffer) {
    if (elementBuffer_ != buffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        elementBuffer_ = buffer;
    }
}

void GLStateCache::deleteBuffer(unsigned buffer) {
    if (buffer == 0) return;
    if (arrayBuffer_ == buffer) arrayBuffer_ = kUnknown;
    if (elementBuffer_ == buffer) elementBuffer_ = kUnknown;
    glDeleteBuffers(1, &buffer);
}

void GLStateCache::setEnabledVertexAttribs(uint32_t mask) {
    for (int i = 0; i < kVertexAttribs; ++i) {
        uint32_t bit = 1u << i;
        bool want = (mask & bit) != 0;
        // Going from mask 0b0011 to 0b0101 disables location 1 and enables location 2; while the
        // old mask is unknown, all eight are set.
        if (!attribsKnown_ || want != ((attribs_ & bit) != 0)) {
            if (want) {
                glEnableVertexAttribArray(GLuint(i));
            } else {
                glDisableVertexAttribArray(GLuint(i));
            }
        }
    }
    attribs_ = mask;
    attribsKnown_ = true;
}

void GLStateCache::bindVertexArray(unsigned array) {
    if (vertexArray_ != array) {
        gl::bindVertexArray(array);
        vertexArray_ = array;
        // Attribute arrays and the element buffer belong to the vertex array object.
        attribsKnown_ = false;
        // The array buffer binding is not part of the vertex array object, so arrayBuffer_ keeps
        // its value.
        elementBuffer_ = kUnknown;
    }
}

}  // namespace engine
