#pragma once
// The names both picture scenes use for the direct drawing helpers of the engine (engine/direct):
// the timelapse frames are drawn on a `CanvasNode` with `Texture` patterns and logos, each built
// on a `Shader` program. engine/direct/Direct.h tells what each does.
#include "engine/direct/Direct.h"

using CanvasNode = engine::direct::Canvas;
using CanvasVertex = engine::direct::CanvasVertex;
using Shader = engine::direct::Program;
using Texture = engine::direct::ImageQuad;
