#pragma once
// Transparent reading of protected asset files.
//
// A protected file starts with the 8-byte header "QELENC1\0", then a 16-byte nonce, the
// AES-256-CTR ciphertext, and a 32-byte HMAC-SHA256 over header, nonce and ciphertext. The cipher
// and MAC keys are derived (SHA-256) from a key text that the application supplies as a setting:
// the settings-store string kKeySetting, or setKey; no key is built into the library. While the manager is active, every asset read through
// readAssetFile is checked: a file without the header passes through unchanged, a protected file
// is verified and deciphered, and a protected file that fails verification, or arrives while no
// key is set, reads as missing.
#include <optional>
#include <string>

#include "qelCore/base/SingletonT.h"

namespace cc {

class FileEncryptManager : public SingletonT<FileEncryptManager> {
public:
    static constexpr const char kHeader[8] = {'Q', 'E', 'L', 'E', 'N', 'C', '1', '\0'};
    // The settings-store key whose string is the key text, when setKey gave none.
    static constexpr const char* kKeySetting = "cc.assetKey";

    // Switches the transparent reading on (the application does this at launch).
    void active();
    void deactivate() { active_ = false; }
    bool isActive() const { return active_; }

    // The key text, in place of the settings store's. Empty: the settings store's again.
    void setKey(const std::string& keyText) { key_ = keyText; }
    // The key in use: setKey's, else the settings store's kKeySetting (read when needed).
    std::string currentKey() const;

    // What a read of these file bytes yields (see above).
    std::optional<std::string> decode(std::string bytes) const;

    static bool isProtected(const std::string& bytes);
    // Protects plain bytes with a key text (for tools and tests); nothing when the key is empty or
    // the cipher fails.
    static std::optional<std::string> encipher(const std::string& plain, const std::string& keyText);
    // Verifies and deciphers protected bytes; nothing when the key is wrong or the bytes are damaged.
    static std::optional<std::string> decipher(const std::string& bytes, const std::string& keyText);

private:
    friend class SingletonT<FileEncryptManager>;
    FileEncryptManager() = default;

    bool active_ = false;
    std::string key_;
};

}  // namespace cc
