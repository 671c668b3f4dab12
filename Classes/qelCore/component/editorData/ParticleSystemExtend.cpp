#include "qelCore/component/editorData/ParticleSystemExtend.h"

int ParticleSystemExtend::ParticleDebugShowOpacity = 50;
