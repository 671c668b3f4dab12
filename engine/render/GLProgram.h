#pragma once
// A GL program built from vertex and fragment source strings.
//
// The program links when it is made while a GL context is current, otherwise at its first use
// with one. Compile and link errors go to engine::log with the driver's message; a failed program
// stays failed (isLinked() false) and everything drawn with it is skipped, so a node with a broken
// program draws nothing and nothing crashes.
//
// Attributes are bound to fixed locations before linking: "a_position" 0, "a_color" 1,
// "a_texCoord" 2 (see VertexAttrib). Built-in uniforms the renderer sets on every draw when the
// program has them: "u_MVPMatrix" (projection x view x model), "u_texture" (sampler of unit 0),
// "u_tint" (vec4 multiplier of the vertex colour).
#include <string>
#include <unordered_map>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    static constexpr const char* kAttributePosition = "a_position";
    static constexpr const char* kAttributeColor = "a_color";
    static constexpr const char* kAttributeTexCoord = "a_texCoord";
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformTexture = "u_texture";
    static constexpr const char* kUniformTint = "u_tint";

    // Never null: a program whose sources do not build is returned failed (see isLinked).
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    // Links now when it has not been tried and a context is current. True when linked.
    bool ensureLinked();
    bool isLinked() const { return name_ != 0; }
    bool hasFailed() const { return failed_; }
    // Compile and link messages of the last failed build (empty when it built).
    const std::string& errorLog() const { return errorLog_; }

    unsigned name() const { return name_; }
    // Location of an active uniform, -1 when the program has none of that name (or is not linked).
    int uniformLocation(const std::string& uniformName) const;
    // Changes every time the program links; uniform locations cached elsewhere check it.
    uint32_t linkGeneration() const { return generation_; }

    // Makes the program current and sets the built-in uniforms it has. False when not linked.
    bool use(const Mat4& mvp, const Color4F& tint);

    // The context that held the program is gone (Android surface loss): forget the GL name without
    // deleting it; the next use links again.
    void forgetGLObjects();

    bool init(const std::string& vertexSource, const std::string& fragmentSource);

protected:
    GLProgram() = default;
    ~GLProgram() override;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

private:
    bool link();
    unsigned compile(unsigned type, const std::string& source);

    std::string vertexSource_, fragmentSource_;
    unsigned name_ = 0;
    bool failed_ = false;
    std::string errorLog_;
    uint32_t generation_ = 0;
    std::unordered_map<std::string, int> uniforms_;
    int mvpLocation_ = -1, textureLocation_ = -1, tintLocation_ = -1;
    // Last built-in values sent, to skip repeated uploads of the same matrix.
    Mat4 lastMvp_;
    Color4F lastTint_;
    bool builtinsKnown_ = false;
};

}  // namespace engine
