#pragma once
// A GL ES 2.0 program for the direct drawing helpers (Canvas, ImageQuad, CanvasTexture): compiled
// from two source texts with a precision line and a common header of built-in uniforms put in
// front, its active attributes and the locations of the built-in uniforms read once after linking.
// The picture scenes know it as `Shader`.
//
//   engine::direct::Program program;
//   program.init(vertexSource, fragmentSource);  // program stays 0 when it does not build
//   program.use();
//   program.setUniformMatrix4(Program::kMVPMatrix, mvp);
//   program.setUniformFloat(Program::kAlpha, 0.5f);
//
// Sources use the attributes "a_position" (location 0), "a_color" (1), "a_texCoord" (2) and the
// uniforms the header declares: "u_MVPMatrix", "u_Texture0" and the rest listed in kUniformNames.
// "u_alpha" is not in the header; a source that wants it declares it.
//
// A shader that does not compile or a program that does not link leaves `program` at 0 and is not
// reported; drawing with such a shader draws nothing. GL names are released through the engine's
// GLStateCache, so the cache never remembers a deleted program.
#include <string>
#include <unordered_map>

#include "engine/base/Math.h"

namespace engine {
namespace direct {

class Program {
public:
    // Shader stages for compile (the GL enums GL_VERTEX_SHADER and GL_FRAGMENT_SHADER).
    static constexpr unsigned kVertexStage = 0x8B31;
    static constexpr unsigned kFragmentStage = 0x8B30;

    // Indices into uniformLocations.
    enum Uniform : int {
        kAmbientColor = 0,
        kProjectionMatrix,
        kMultiViewProjectionMatrices,
        kModelViewMatrix,
        kMVPMatrix,
        kMultiViewMVPMatrices,
        kNormalMatrix,
        kTime,
        kSinTime,
        kCosTime,
        kRandom01,
        kSampler0,
        kSampler1,
        kSampler2,
        kSampler3,
        kAlpha,
        kUniformCount
    };
    // GLSL names of the uniforms above, in the same order.
    static const char* const kUniformNames[kUniformCount];

    // Precision lines put in front of every vertex / fragment source.
    static const char* const kVertexPrecision;
    static const char* const kFragmentPrecision;
    // Declarations of the built-in uniforms, put between the precision line and every source.
    static const char* const kCommonHeader;

    // An active vertex attribute of the linked program.
    struct VertexAttrib {
        int location = -1;
        int size = 0;        // array size (1 for a plain attribute)
        unsigned type = 0;   // GL type, e.g. GL_FLOAT_VEC2
        std::string name;
    };

    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Builds and links the program from the two sources (any program built before is dropped).
    // True when it linked; needs a current GL context.
    bool init(const char* vertexSource, const char* fragmentSource);
    // One shader object of the stage (kVertexStage or kFragmentStage) from the precision
    // line, the common header and the source. Returns the name even when compilation failed (the
    // link then fails); 0 only when GL could not create the object.
    unsigned compile(const char* source, unsigned type);
    // Fill `attributes` / `uniformLocations` from the linked program.
    void parseVertexAttribs();
    void updateUniforms();

    // Makes the program current (through the engine's state cache). Program 0 when it failed.
    void use() const;
    // Set a uniform of the current program; a uniform the program lacks is skipped.
    void setUniformMatrix4(Uniform which, const engine::Mat4& matrix) const;
    void setUniformFloat(Uniform which, float value) const;

    std::unordered_map<std::string, VertexAttrib> attributes;
    int uniformLocations[kUniformCount];
    unsigned program = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;

private:
    void release();
};

}  // namespace direct
}  // namespace engine
