/*
 * Looks programs up by name and builds the engine's own ones the first time they are asked for.
 * getProgram tries the map before the built-in table, so a program stored by addProgram under a
 * built-in name hides that built-in. The single instance is made by getInstance and starts empty
 * again after destroyInstance.
 */
#include "engine/render/GLProgramCache.h"

#include <cstring>

#include "engine/render/Shaders.h"

namespace engine {
namespace {

GLProgramCache*& instancePointer() {
    static GLProgramCache* cache = nullptr;
    return cache;
}

struct BuiltinSources {
    // The struct keeps addresses of the source pointers, not their values, so the sources are read
    // in getProgram rather than while static data is being initialised.
    const char* name;
    const char* const* vertex;
    const char* const* fragment;
};

const BuiltinSources kBuiltins[] = {
    {ProgramName::PositionTextureColor, &shaders::positionTextureColorVert, &shaders::positionTextureColorFrag},
    {ProgramName::PositionColor, &shaders::positionColorVert, &shaders::positionColorFrag},
    {ProgramName::PositionTexture, &shaders::positionTextureVert, &shaders::positionTextureFrag},
    {ProgramName::PositionTextureAlphaTest, &shaders::positionTextureColorVert, &shaders::positionTextureAlphaTestFrag},
    {ProgramName::LabelTextureColor, &shaders::positionTextureColorVert, &shaders::labelTextureColorFrag},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    GLProgramCache*& cache = instancePointer();
    if (!cache) cache = new GLProgramCache();
    return cache;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache*& cache = instancePointer();
    delete cache;
    cache = nullptr;
}

GLProgram* GLProgramCache::getProgram(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    for (const BuiltinSources& builtin : kBuiltins) {
        if (name == builtin.name) {
            GLProgram* program = GLProgram::createWithSources(*builtin.vertex, *builtin.fragment);
            programs_[name] = program;
            return program;
        }
    }
    return nullptr;
}

// A null program removes the entry; for a built-in name the next getProgram then builds the stock
// program again.
void GLProgramCache::addProgram(GLProgram* program, const std::string& name) {
    if (!program) {
        programs_.erase(name);
        return;
    }
    programs_[name] = program;
}

void GLProgramCache::forgetGLObjects() {
    for (auto& entry : programs_) entry.second->forgetGLObjects();
}

}  // namespace engine
