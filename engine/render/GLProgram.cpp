/*
 * Builds a GL program from two source strings and keeps what is needed to set its uniforms
 * cheaply. The sources are stored, so linking can wait until a context is current and can be
 * repeated after a context loss. A link fills a table of uniform locations that later lookups read
 * without asking GL. Drawing goes through use(), which links if needed, binds the program through
 * the shared GLStateCache and uploads only the built-in values that changed.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/RenderTypes.h"

namespace engine {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating NUL in the length, so 1 means an empty log and 0 means none.
    if (length <= 1) return std::string();
    std::vector<char> text(size_t(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

bool startsWithVersion(const std::string& source) {
    size_t start = source.find_first_not_of(" \t\r\n");
    return start != std::string::npos && source.compare(start, 8, "#version") == 0;
}

}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    return createWithInit<GLProgram>(vertexSource, fragmentSource);
}

// Returns true even when the link fails, so the caller still gets an object and reads the outcome
// from isLinked() or hasFailed().
bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    if (gl::hasCurrentContext()) link();
    return true;
}

GLProgram::~GLProgram() {
    // Deletion goes through the state cache, which also tracks the program in use. Without a
    // current context there is nothing a GL call could act on.
    if (name_ != 0 && gl::hasCurrentContext()) GLStateCache::instance().deleteProgram(name_);
}

bool GLProgram::ensureLinked() {
    if (name_ != 0) return true;
    // failed_ stops a broken program from being compiled and logged again on every draw. A missing
    // context does not set it, so the link is tried again later.
    if (failed_ || !gl::hasCurrentContext()) return false;
    return link();
}

unsigned GLProgram::compile(unsigned type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        errorLog_ += "cannot create a shader object\n";
        return 0;
    }
    std::string text;
    // GLSL ES gives fragment shaders no default float precision, so one is supplied. A source that
    // starts with #version is left as it is, because that directive has to come before any other
    // statement, and it must then declare its own precision.
    if (type == GL_FRAGMENT_SHADER && !startsWithVersion(source)) text = "precision mediump float;\n";
    text += source;
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
        std::string message = infoLog(shader, false);
        errorLog_ += std::string(stage) + " shader: " + message;
        log("GL program: the %s shader does not compile:\n%s", stage, message.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::link() {
    errorLog_.clear();
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_);
    // Compiled even when the vertex shader failed, so errorLog_ collects the messages of both
    // stages in one go.
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource_);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) program = glCreateProgram();
    if (program != 0) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute bindings take effect only at the next link, so they have to come before
        // glLinkProgram.
        glBindAttribLocation(program, kAttribPosition, kAttributePosition);
        glBindAttribLocation(program, kAttribColor, kAttributeColor);
        glBindAttribLocation(program, kAttribTexCoord, kAttributeTexCoord);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            std::string message = infoLog(program, true);
            errorLog_ += "link: " + message;
            log("GL program: link failed:\n%s", message.c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader still attached to the program is only marked here and is freed together with it;
    // after a failure this releases the stage that did compile.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    if (program == 0) {
        failed_ = true;
        return false;
    }

    name_ = program;
    failed_ = false;
    // Goes from 0 to 1 at the first link, so a location cached under an older number can be
    // recognised as stale.
    ++generation_;
    // A fresh link resets every uniform to zero, so the remembered values no longer match what the
    // program holds.
    builtinsKnown_ = false;
    uniforms_.clear();
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> buffer(size_t(maxLength) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), maxLength, nullptr, &size, &type, buffer.data());
        std::string uniformName(buffer.data());
        int location = glGetUniformLocation(program, uniformName.c_str());
        uniforms_[uniformName] = location;
        // Arrays are reported as "name[0]"; let callers use the bare name too.
        size_t bracket = uniformName.find('[');
        // A uniform reported as "u_lights[0]" is stored under that name and as "u_lights", both
        // with the location of the first element.
        if (bracket != std::string::npos) uniforms_[uniformName.substr(0, bracket)] = location;
    }
    // These lookups read the table just filled, so they must stay after the loop. A uniform that
    // is absent or optimised away gives -1.
    mvpLocation_ = uniformLocation(kUniformMVPMatrix);
    textureLocation_ = uniformLocation(kUniformTexture);
    tintLocation_ = uniformLocation(kUniformTint);
    if (textureLocation_ >= 0) {
        // glUniform1i writes to the program in use, so this one is bound first. The sampler value
        // stays with the program, so once per link is enough.
        GLStateCache::instance().useProgram(program);
        glUniform1i(textureLocation_, 0);
    }
    return true;
}

int GLProgram::uniformLocation(const std::string& uniformName) const {
    auto it = uniforms_.find(uniformName);
    return it == uniforms_.end() ? -1 : it->second;
}

bool GLProgram::use(const Mat4& mvp, const Color4F& tint) {
    if (!ensureLinked()) return false;
    GLStateCache::instance().useProgram(name_);
    // Uniform values belong to the program and survive switching to another, so comparing with the
    // last values sent is enough. This holds only while these two uniforms are set nowhere else.
    if (mvpLocation_ >= 0 && (!builtinsKnown_ || !(lastMvp_ == mvp))) {
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
    }
    if (tintLocation_ >= 0 && (!builtinsKnown_ || !(lastTint_ == tint))) {
        glUniform4f(tintLocation_, tint.r, tint.g, tint.b, tint.a);
    }
    lastMvp_ = mvp;
    lastTint_ = tint;
    builtinsKnown_ = true;
    return true;
}

void GLProgram::forgetGLObjects() {
    name_ = 0;
    // A program that failed in the lost context gets a new attempt as well. generation_ is kept,
    // so the next link still yields a new number.
    failed_ = false;
    builtinsKnown_ = false;
    uniforms_.clear();
    mvpLocation_ = textureLocation_ = tintLocation_ = -1;
}

}  // namespace engine
