#pragma once
// The framework's singleton template lives with the framework's base types.
#include "qelCore/base/SingletonT.h"
