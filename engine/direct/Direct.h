#pragma once
// engine/direct: GL drawn outside the renderer's queue, at once, into whatever frame buffer and
// viewport are current. The picture scenes draw their timelapse frames with it (one frame per
// host request, into the host's video surface), render textures and captures bind their frame
// buffers through it, and the desktop host and the tests pull frames off screen with it. Besides
// engine/render, this is the only module that calls GL; no header of it includes a GL header.
//
//   Program        a GL ES 2.0 program: precision line and built-in uniforms put in front of the
//                  sources, attribute locations fixed, uniform locations looked up once
//   Canvas         solid triangles, points and lines in client-side lists, uploaded when they
//                  changed and drawn in at most three draw calls, with a pattern texture mixed in
//   ImageQuad      one image as a textured quad with an opacity (logos, canvas patterns)
//   CanvasTexture  a frame-sized picture that canvases are drawn into once and that is then
//                  shown as one quad, so a frame draws only what is new
//   CellGrid       a grid of one-colour cells under a pattern, kept as one texel a cell and drawn
//                  as one quad (a tile picture's capture and timelapse); FilteredTexture, a
//                  mipmapped texture fixed at the look of one scale for it
//   FrameBuffer    a frame buffer of our own (colour texture, optional depth and stencil) with a
//                  scoped binding (FrameBufferBinding) that puts the caller's target back, and
//                  reads of its pixels
//   clearFrame, readPixel, frameProjection
//                  calls on the current frame buffer, and the projection of a square frame
//
// A typical timelapse frame:
//
//   engine::direct::clearFrame(engine::Color4F(1, 1, 1, 1));
//   const engine::Mat4 projection = engine::direct::frameProjection(512);
//   canvas->drawSolidRect(origin, corner, colour);     // only the frame's new squares
//   picture.add(*canvas, projection);                  // into the CanvasTexture
//   picture.draw(projection, alpha);                   // the whole picture as one quad
//   logo.draw(projection);
//
// Rules shared by every class here:
// - Engine thread, with the GL context current; without a context nothing draws and every object
//   stays empty (valid() false, names 0), so scene code can run in tests without GL.
// - Programs, textures, buffers, blending and vertex attribute arrays go through the engine's
//   GLStateCache, so the renderer's cache still matches GL afterwards. Frame buffer, viewport and
//   scissor changes are put back by whoever made them (FrameBufferBinding, FrameBuffer::unbind).
// - Failures are values: a program that does not build is program 0 and draws nothing, an image
//   that does not decode is a 0 x 0 quad, a frame buffer GL cannot complete is invalid.
// - Shapes follow engine/render/Shapes.h, the same rules as engine::DrawNode.
#include "engine/direct/Canvas.h"
#include "engine/direct/CanvasTexture.h"
#include "engine/direct/CellGrid.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/direct/ImageQuad.h"
#include "engine/direct/Program.h"
