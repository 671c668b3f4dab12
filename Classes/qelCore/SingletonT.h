#pragma once
// Kept for includes of "qelCore/SingletonT.h": the template lives in base/.
#include "base/SingletonT.h"
