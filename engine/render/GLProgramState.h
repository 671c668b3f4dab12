#pragma once
// A program and the values of its custom uniforms: what a drawing node draws with. Each node that
// sets uniforms holds its own state; the renderer batches draws whose states have the same
// program and equal uniform values (see drawsLike), so plain sprites with separate states still
// share one draw call.
//
// Values are set by name and sent when the renderer draws with the state; a name the program
// lacks is ignored. Texture uniforms take units 1, 2, ... in the order they were first set (unit 0
// is the texture of the draw itself).
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GLProgramState : public Ref {
public:
    // Autoreleased; null without a program.
    static GLProgramState* create(GLProgram* program);
    // A new state on a built-in program of GLProgramCache (see ProgramName); null for an
    // unknown name.
    static GLProgramState* createWithProgramName(const std::string& programName);

    GLProgram* getProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int value);
    void setUniformVec2(const std::string& name, Vec2 value);
    void setUniformVec3(const std::string& name, Vec3 value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformTexture(const std::string& name, Texture2D* texture);
    bool hasUniforms() const { return !uniforms_.empty(); }

    // Same program and equal uniform values: draws with either look the same.
    bool drawsLike(const GLProgramState& other) const;

    // Makes the program current with the built-in values and sends the custom uniforms.
    // False (draw nothing) when the program is not linked.
    bool apply(const Mat4& mvp, const Color4F& tint);

    bool init(GLProgram* program);

protected:
    GLProgramState() = default;
    ~GLProgramState() override = default;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

private:
    enum class Kind : uint8_t { Float, Int, Vec2, Vec3, Vec4, Mat4, Texture };
    struct Uniform {
        std::string name;
        Kind kind = Kind::Float;
        float values[16] = {};
        int intValue = 0;
        RefPtr<Texture2D> texture;
        int location = -1;
        uint32_t generation = 0;  // link generation the location belongs to (0: not looked up)
        bool sameValueAs(const Uniform& o) const;
    };
    Uniform& uniform(const std::string& name, Kind kind);
    void setFloats(const std::string& name, Kind kind, const float* values, int count);

    RefPtr<GLProgram> program_;
    std::vector<Uniform> uniforms_;
};

}  // namespace engine
