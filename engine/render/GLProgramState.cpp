/*
 * Stores custom uniform values on the CPU side and sends them to GL at draw time. The setters find
 * or append an entry in uniforms_ through uniform(), and nothing reaches GL until apply() has made
 * the program current. The order of first setting is kept because texture units and drawsLike
 * depend on it. Locations are cached per entry and looked up again when the program's link
 * generation changes.
 */
#include "engine/render/GLProgramState.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) { return createWithInit<GLProgramState>(program); }

GLProgramState* GLProgramState::createWithProgramName(const std::string& programName) {
    return create(GLProgramCache::getInstance()->getProgram(programName));
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) return false;
    program_ = program;
    return true;
}

// Linear search by name; a new name goes to the end, and setting it again keeps its place even if
// the kind changes. The returned reference points into the vector, so it is good until the next
// uniform is added.
GLProgramState::Uniform& GLProgramState::uniform(const std::string& name, Kind kind) {
    for (Uniform& u : uniforms_) {
        if (u.name == name) {
            u.kind = kind;
            return u;
        }
    }
    uniforms_.emplace_back();
    uniforms_.back().name = name;
    uniforms_.back().kind = kind;
    return uniforms_.back();
}

void GLProgramState::setFloats(const std::string& name, Kind kind, const float* values, int count) {
    Uniform& u = uniform(name, kind);
    u.texture.reset();
    // Clearing all 16 floats first lets sameValueAs compare the whole array: after a Mat4, setting
    // Vec2 (1, 2) leaves 1, 2 and fourteen zeros.
    std::memset(u.values, 0, sizeof(u.values));
    std::memcpy(u.values, values, sizeof(float) * size_t(count));
}

void GLProgramState::setUniformFloat(const std::string& name, float value) { setFloats(name, Kind::Float, &value, 1); }

void GLProgramState::setUniformInt(const std::string& name, int value) {
    Uniform& u = uniform(name, Kind::Int);
    u.texture.reset();
    u.intValue = value;
}

void GLProgramState::setUniformVec2(const std::string& name, Vec2 value) {
    float v[2] = {value.x, value.y};
    setFloats(name, Kind::Vec2, v, 2);
}

void GLProgramState::setUniformVec3(const std::string& name, Vec3 value) {
    float v[3] = {value.x, value.y, value.z};
    setFloats(name, Kind::Vec3, v, 3);
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    float v[4] = {x, y, z, w};
    setFloats(name, Kind::Vec4, v, 4);
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
    setUniformVec4(name, value.r, value.g, value.b, value.a);
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    setFloats(name, Kind::Mat4, value.m, 16);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform& u = uniform(name, Kind::Texture);
    u.texture = texture;
}

bool GLProgramState::Uniform::sameValueAs(const Uniform& o) const {
    if (name != o.name || kind != o.kind) return false;
    switch (kind) {
        case Kind::Int: return intValue == o.intValue;
        case Kind::Texture: return texture.get() == o.texture.get();
        // The comparison is bitwise, so 0.0 and -0.0 count as different; that costs a batch but
        // not a wrong picture.
        default: return std::memcmp(values, o.values, sizeof(values)) == 0;
    }
}

bool GLProgramState::drawsLike(const GLProgramState& other) const {
    if (this == &other) return true;
    if (program_.get() != other.program_.get() || uniforms_.size() != other.uniforms_.size()) return false;
    // Entries are compared position by position, so two states with the same values first set in a
    // different order do not match.
    for (size_t i = 0; i < uniforms_.size(); ++i) {
        if (!uniforms_[i].sameValueAs(other.uniforms_[i])) return false;
    }
    return true;
}

bool GLProgramState::apply(const Mat4& mvp, const Color4F& tint) {
    GLProgram* program = program_.get();
    if (!program || !program->use(mvp, tint)) return false;
    int unit = 1;
    for (Uniform& u : uniforms_) {
        if (u.generation != program->linkGeneration()) {
            u.location = program->uniformLocation(u.name);
            u.generation = program->linkGeneration();
        }
        if (u.location < 0) {
            // A texture uniform the program lacks still uses up its unit: if the second of three
            // is absent, the first gets unit 1 and the third unit 3.
            if (u.kind == Kind::Texture) ++unit;
            continue;
        }
        switch (u.kind) {
            case Kind::Float: glUniform1f(u.location, u.values[0]); break;
            case Kind::Int: glUniform1i(u.location, u.intValue); break;
            case Kind::Vec2: glUniform2fv(u.location, 1, u.values); break;
            case Kind::Vec3: glUniform3fv(u.location, 1, u.values); break;
            case Kind::Vec4: glUniform4fv(u.location, 1, u.values); break;
            case Kind::Mat4: glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values); break;
            case Kind::Texture:
                // With 8 units, seven texture uniforms fit (units 1 to 7) and later ones are not
                // sent. A null texture binds name 0.
                if (unit < GLStateCache::kTextureUnits) {
                    GLStateCache::instance().bindTexture(unit, u.texture ? u.texture->name() : 0);
                    glUniform1i(u.location, unit);
                }
                ++unit;
                break;
        }
    }
    return true;
}

}  // namespace engine
