/*
 * Resets or empties the engine's GL-holding caches one after another; the renderer is skipped when
 * the Director has none, while the other caches are reached through their own accessors.
 */
#include "engine/platform/GLContextLoss.h"

#include "engine/core/Director.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

void forgetGLContextObjects() {
    GLProgramCache::getInstance()->forgetGLObjects();
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->forgetGLObjects();
    GLStateCache::instance().invalidate();
    TextureCache::getInstance()->removeAllTextures();
    FontAtlasCache::purge();
}

}  // namespace engine
