#pragma once
// Small interfaces a node can offer beside its class, so that code holding only the interface can
// reach it:
//
//   TextureProtocol   what the node draws with: its texture and blend function
//   PlayableProtocol  something that runs and can be started again and stopped
//
//   if (auto* playable = dynamic_cast<engine::PlayableProtocol*>(node)) playable->start();
//
// Pure interfaces without data; a node inherits them after its node base.
#include "engine/base/Color.h"

namespace engine {

class Texture2D;

class TextureProtocol {
public:
    virtual ~TextureProtocol() = default;
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
    virtual void setBlendFunc(const BlendFunc& blend) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

class PlayableProtocol {
public:
    virtual ~PlayableProtocol() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace engine
