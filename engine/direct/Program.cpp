/*
 * Builds GL ES 2.0 programs from a vertex and a fragment source and remembers where their
 * attributes and uniforms ended up. init discards the previous program, compiles, fixes attribute
 * locations and links, and then fills the attribute table and uniform locations, which exist only
 * after linking. The setters write to whichever program GL has in use, so use() must come before
 * them.
 */
#include "engine/direct/Program.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"

namespace engine {
namespace direct {

static_assert(Program::kVertexStage == GL_VERTEX_SHADER && Program::kFragmentStage == GL_FRAGMENT_SHADER,
              "stage constants are the GL enums");

// The order has to follow the Uniform constants: updateUniforms stores the location of name i at
// index i, and the setters look it up by constant. The four samplers must stay consecutive, as
// they are reached by kSampler0 + unit.
const char* const Program::kUniformNames[Program::kUniformCount] = {
    "u_AmbientColor", "u_PMatrix",  "u_MultiViewPMatrix", "u_MVMatrix", "u_MVPMatrix", "u_MultiViewMVPMatrix",
    "u_NormalMatrix", "u_Time",     "u_SinTime",          "u_CosTime",  "u_Random01",  "u_Texture0",
    "u_Texture1",     "u_Texture2", "u_Texture3",         "u_alpha",
};

// The precision lines go ahead of the common header, which already declares float uniforms.
// Fragment shaders have no default float precision in GL ES 2.0, so they would not compile without
// one.
const char* const Program::kVertexPrecision = "precision highp float;\n precision highp int;\n";
const char* const Program::kFragmentPrecision = "precision mediump float;\n precision mediump int;\n";

// A uniform that a program does not use is dropped by the linker and gets location -1, so
// declaring all of these costs nothing there.
const char* const Program::kCommonHeader =
    "uniform mat4 u_PMatrix;\n"
    "uniform mat4 u_MultiViewPMatrix[4];\n"
    "uniform mat4 u_MVMatrix;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "uniform mat4 u_MultiViewMVPMatrix[4];\n"
    "uniform mat3 u_NormalMatrix;\n"
    "uniform vec4 u_Time;\n"
    "uniform vec4 u_SinTime;\n"
    "uniform vec4 u_CosTime;\n"
    "uniform vec4 u_Random01;\n"
    "uniform sampler2D u_Texture0;\n"
    "uniform sampler2D u_Texture1;\n"
    "uniform sampler2D u_Texture2;\n"
    "uniform sampler2D u_Texture3;\n"
    "//end of common header\n";

Program::Program() {
    attributes.max_load_factor(1.0f);
    // 0 is a valid location, so -1 marks a uniform as absent.
    for (int& location : uniformLocations) location = -1;
}

Program::~Program() { release(); }

void Program::release() {
    if (gl::hasCurrentContext()) {
        if (program != 0) GLStateCache::instance().deleteProgram(program);
        // Shader names are still set here only after a failed link; a successful init has deleted
        // them already.
        if (vertexShader != 0) glDeleteShader(vertexShader);
        if (fragmentShader != 0) glDeleteShader(fragmentShader);
    }
    program = vertexShader = fragmentShader = 0;
    attributes.clear();
    for (int& location : uniformLocations) location = -1;
}

bool Program::init(const char* vertexSource, const char* fragmentSource) {
    // The old program goes before the arguments are checked, so a failed init leaves an empty
    // object, not the earlier program.
    release();
    if (!vertexSource || !fragmentSource || !gl::hasCurrentContext()) return false;
    program = glCreateProgram();
    if (program == 0) return false;
    vertexShader = compile(vertexSource, GL_VERTEX_SHADER);
    fragmentShader = compile(fragmentSource, GL_FRAGMENT_SHADER);
    if (vertexShader != 0) glAttachShader(program, vertexShader);
    if (fragmentShader != 0) glAttachShader(program, fragmentShader);

    static const char* const kFixedAttributes[] = {"a_position", "a_color",      "a_texCoord", "a_texCoord1",
                                                   "a_texCoord2", "a_texCoord3", "a_normal"};
    for (GLuint i = 0; i < sizeof(kFixedAttributes) / sizeof(kFixedAttributes[0]); ++i) {
        // A location bound this way takes effect at the next link, so this must precede
        // glLinkProgram. The index in the list is the location: a_position gets 0 and a_texCoord
        // gets 2. Names the shader lacks do no harm.
        glBindAttribLocation(program, i, kFixedAttributes[i]);
    }

    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the terminator. At least one zero byte is kept, so the
        // message is a valid string even when the log is empty.
        std::vector<char> message(size_t(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(message.size()), nullptr, message.data());
        log("Program: program does not link: %s", message.data());
        GLStateCache::instance().deleteProgram(program);
        program = 0;
        return false;
    }
    parseVertexAttribs();
    updateUniforms();
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    vertexShader = fragmentShader = 0;
    return true;
}

// The compile status is not read here: a source with errors still returns a shader name, and the
// failure shows up when init links.
unsigned Program::compile(const char* source, unsigned type) {
    if (!source) return 0;
    GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    const char* texts[3] = {type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision, kCommonHeader,
                            source};
    glShaderSource(shader, 3, texts, nullptr);
    glCompileShader(shader);
    return shader;
}

void Program::parseVertexAttribs() {
    attributes.clear();
    if (program == 0) return;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    std::vector<char> name(size_t(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        VertexAttrib attrib;
        attrib.name.assign(name.data(), size_t(length > 0 ? length : 0));
        // This counts array elements, not components: a plain vec4 attribute has size 1 and type
        // GL_FLOAT_VEC4.
        attrib.size = size;
        attrib.type = type;
        // The index i is not the location. A program with only a_position and a_texCoord has
        // indices 0 and 1 but locations 0 and 2.
        attrib.location = glGetAttribLocation(program, attrib.name.c_str());
        attributes[attrib.name] = attrib;
    }
}

void Program::updateUniforms() {
    for (int i = 0; i < kUniformCount; ++i) {
        uniformLocations[i] = program != 0 ? glGetUniformLocation(program, kUniformNames[i]) : -1;
    }
    if (program == 0) return;
    // Sampler i reads texture unit i.
    GLStateCache& cache = GLStateCache::instance();
    // glUniform1i writes to the program in use, so this one is selected for the loop and
    // deselected afterwards.
    cache.useProgram(program);
    for (int unit = 0; unit < 4; ++unit) {
        int location = uniformLocations[kSampler0 + unit];
        if (location != -1) glUniform1i(location, unit);
    }
    cache.useProgram(0);
}

void Program::use() const { GLStateCache::instance().useProgram(program); }

void Program::setUniformMatrix4(Uniform which, const Mat4& matrix) const {
    int location = uniformLocations[which];
    // GL ES 2.0 accepts only GL_FALSE for transpose, so matrix.m is passed in the column order GL
    // expects.
    if (program != 0 && location != -1) glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
}

void Program::setUniformFloat(Uniform which, float value) const {
    int location = uniformLocations[which];
    if (program != 0 && location != -1) glUniform1f(location, value);
}

}  // namespace direct
}  // namespace engine
