#pragma once
// Every action of the engine in one include.
#include "engine/actions/Action.h"
#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionCatmullRom.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/TweenFunctions.h"
