/*
 * Packs bytes as header, nonce, ciphertext and tag, and unpacks them only after the tag has been
 * verified. encipher and decipher mirror each other through the shared helpers for key derivation,
 * AES-CTR and HMAC, so a change of layout must be made in both. decode is the reading entry: it
 * decides whether the bytes need deciphering and which key text applies.
 */
#include "qelCore/base/FileEncryptManager.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

#include "engine/storage/Settings.h"

namespace cc {
namespace {

// These sizes add 56 bytes to every protected file, so 100 plain bytes become 156.
constexpr size_t kHeaderSize = 8;
constexpr size_t kNonceSize = 16;
constexpr size_t kTagSize = 32;

struct Keys {
    unsigned char cipher[32];
    unsigned char mac[32];
};

// The two prefixes give different cipher and MAC keys from one key text. Changing either prefix
// makes files already protected unreadable.
Keys deriveKeys(const std::string& keyText) {
    Keys k;
    std::string c = "qel.asset.cipher:" + keyText;
    std::string m = "qel.asset.mac:" + keyText;
    SHA256(reinterpret_cast<const unsigned char*>(c.data()), c.size(), k.cipher);
    SHA256(reinterpret_cast<const unsigned char*>(m.data()), m.size(), k.mac);
    return k;
}

// CTR mode XORs the data with a key stream, so this one function both enciphers and deciphers.
bool ctr(const unsigned char* key, const unsigned char* nonce, const unsigned char* in, size_t n,
         unsigned char* out) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, key, nonce) == 1;
    int len = 0;
    size_t done = 0;
    // EVP takes int lengths: feed large buffers in pieces.
    while (ok && done < n) {
        // The context carries the counter from piece to piece, so the split does not alter the
        // output: 2.5 MiB goes through as three pieces.
        const int piece = static_cast<int>(std::min<size_t>(n - done, 1 << 20));
        ok = EVP_EncryptUpdate(ctx, out + done, &len, in + done, piece) == 1 && len == piece;
        done += static_cast<size_t>(piece);
    }
    if (ok) ok = EVP_EncryptFinal_ex(ctx, out + done, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

// n is separate from the string's size because encipher passes a buffer that already has room for
// the tag, which must stay out of the MAC.
bool mac(const unsigned char* key, const std::string& bytes, size_t n, unsigned char* out) {
    unsigned int len = 0;
    return HMAC(EVP_sha256(), key, 32, reinterpret_cast<const unsigned char*>(bytes.data()), n, out, &len) &&
           len == kTagSize;
}

}  // namespace

void FileEncryptManager::active() { active_ = true; }

bool FileEncryptManager::isProtected(const std::string& bytes) {
    return bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kHeader, kHeaderSize) == 0;
}

std::string FileEncryptManager::currentKey() const {
    if (!key_.empty()) return key_;
    return engine::UserDefault::getInstance()->getStringForKey(kKeySetting, "");
}

std::optional<std::string> FileEncryptManager::decode(std::string bytes) const {
    // While inactive, even a protected file comes back as its raw bytes.
    if (!active_ || !isProtected(bytes)) return bytes;
    const std::string key = currentKey();
    if (key.empty()) return std::nullopt;
    return decipher(bytes, key);
}

std::optional<std::string> FileEncryptManager::encipher(const std::string& plain, const std::string& keyText) {
    if (keyText.empty()) return std::nullopt;
    const Keys keys = deriveKeys(keyText);
    std::string out(kHeaderSize + kNonceSize + plain.size() + kTagSize, '\0');
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    std::memcpy(o, kHeader, kHeaderSize);
    // Each file needs a fresh nonce: the same key and nonce would repeat the key stream across
    // files.
    if (RAND_bytes(o + kHeaderSize, kNonceSize) != 1) return std::nullopt;
    if (!ctr(keys.cipher, o + kHeaderSize, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
             o + kHeaderSize + kNonceSize))
        return std::nullopt;
    const size_t body = kHeaderSize + kNonceSize + plain.size();
    if (!mac(keys.mac, out, body, o + body)) return std::nullopt;
    return out;
}

std::optional<std::string> FileEncryptManager::decipher(const std::string& bytes, const std::string& keyText) {
    // The length check comes first so that the subtractions for body and n cannot wrap below zero.
    if (keyText.empty() || !isProtected(bytes) || bytes.size() < kHeaderSize + kNonceSize + kTagSize)
        return std::nullopt;
    const Keys keys = deriveKeys(keyText);
    const size_t body = bytes.size() - kTagSize;
    unsigned char tag[kTagSize];
    if (!mac(keys.mac, bytes, body, tag)) return std::nullopt;
    if (CRYPTO_memcmp(tag, bytes.data() + body, kTagSize) != 0) return std::nullopt;
    const size_t n = body - kHeaderSize - kNonceSize;
    std::string plain(n, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // A protected empty file is exactly 56 bytes; n is then 0 and the result is an empty string,
    // not nothing.
    if (n && !ctr(keys.cipher, in + kHeaderSize, in + kHeaderSize + kNonceSize, n,
                  reinterpret_cast<unsigned char*>(&plain[0])))
        return std::nullopt;
    return plain;
}

}  // namespace cc
