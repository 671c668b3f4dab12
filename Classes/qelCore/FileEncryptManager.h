#pragma once
// Transparent reading of enciphered asset files. The application switches it on once at launch;
// from then on the framework's file reads recognise enciphered assets and decipher them.
namespace cc {

class FileEncryptManager {
public:
    // Switches the handling on; calling it again changes nothing.
    static void active();
    static bool isActive();
};

}  // namespace cc
