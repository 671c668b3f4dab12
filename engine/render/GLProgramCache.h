#pragma once
// Programs by name: the engine's built-in programs, made on first request, and any program a
// caller adds. The cache holds one reference to each.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"

namespace engine {

// Names of the built-in programs.
namespace ProgramName {
// Texture times vertex colour: sprites, batches, quads of particle systems.
constexpr const char* PositionTextureColor = "position-texture-color";
// Vertex colour only: draw nodes, coloured layers.
constexpr const char* PositionColor = "position-color";
// Texture only.
constexpr const char* PositionTexture = "position-texture";
// Texture times vertex colour, discarding texels with alpha <= "u_alphaValue" (clipping masks).
constexpr const char* PositionTextureAlphaTest = "position-texture-alpha-test";
// Vertex colour times the texture's alpha (labels on A8 glyph textures).
constexpr const char* LabelTextureColor = "label-texture-color";
}  // namespace ProgramName

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // The program of the name; built-ins are made on first request. Null for an unknown name.
    GLProgram* getProgram(const std::string& name);
    // Keeps the program under the name, replacing what was there.
    void addProgram(GLProgram* program, const std::string& name);

    // After a context loss: every program forgets its GL name and links again on its next use.
    void forgetGLObjects();

private:
    GLProgramCache() = default;
    ~GLProgramCache() = default;

    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
};

}  // namespace engine
