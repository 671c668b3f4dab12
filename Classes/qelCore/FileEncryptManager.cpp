#include "FileEncryptManager.h"

namespace cc {
namespace {
bool g_active = false;  // engine thread only
}  // namespace

void FileEncryptManager::active() { g_active = true; }

bool FileEncryptManager::isActive() { return g_active; }

}  // namespace cc
