#include "tile/TexManager.h"

#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Shaders.h"
#include "engine/storage/Settings.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"

namespace qel {

namespace {

const char* kCurrentKey = "_tex_";
const char* kPaperProgramName = "qel.paper-mix";

// The sprite's colour where the paper texture is dark, turning to opaque white where the
// texture's red channel is bright; where the texture is transparent (around the dot texture's
// bead) nothing is drawn. The tile textures are opaque, so there only the mix counts.
const char* kPaperMixFrag = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = mix(v_color, vec4(1.0, 1.0, 1.0, 1.0), texel.r) * texel.a;
}
)";

struct CatalogueEntry {
    const char* texture;
    const char* preview;
    bool lockedAtFirstStart;
};

// The order is the catalogue's: the index is also the row tag in the texture panels.
const CatalogueEntry kCatalogue[TexManager::kTextureCount] = {
    {"tex/def_.png", "tex/def.png", false},       {"tex/wood_.png", "tex/wood.png", false},
    {"tex/ocandy_.png", "tex/ocandy.png", false}, {"tex/flower_.png", "tex/flower.png", true},
    {"tex/gcandy_.png", "tex/gcandy.png", true},  {"tex/star_.png", "tex/star.png", false},
    {"tex/gold_.png", "tex/gold.png", true},      {"tex/nk_.png", "tex/nk.png", true},
    {"tex/heart_.png", "tex/heart.png", true},
};

void fillLockTable(bool* table) {
    for (int i = 0; i < TexManager::kTextureCount; ++i) table[i] = kCatalogue[i].lockedAtFirstStart;
}

// Lock flags of the process: cleared by load once a texture's unlock key is stored, and never set
// again while the process lives.
bool* lockTable() {
    static bool table[TexManager::kTextureCount];
    static const bool filled = (fillLockTable(table), true);
    (void)filled;
    return table;
}

uint64_t readLittleEndian64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

uint64_t rotateRight(uint64_t v, unsigned shift) {
    shift &= 63;
    return shift == 0 ? v : (v >> shift) | (v << (64 - shift));
}

}  // namespace

engine::GLProgram* TexManager::paperMixProgram() {
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    if (engine::GLProgram* program = cache->getProgram(kPaperProgramName)) return program;
    engine::GLProgram* program =
        engine::GLProgram::createWithSources(engine::shaders::positionTextureColorVert, kPaperMixFrag);
    cache->addProgram(program, kPaperProgramName);
    return program;
}

TexManager::TexManager() { reload(); }

void TexManager::reload() {
    current = engine::UserDefault::getInstance()->getStringForKey(kCurrentKey, kDefaultTexture);
}

void TexManager::resetLockTable() { fillLockTable(lockTable()); }

uint64_t TexManager::hashPath(const std::string& bytes) {
    // CityHash64 of 9 to 16 bytes: the first and the last eight bytes, mixed by CityHash's 128-to-64
    // bit step. All arithmetic wraps modulo 2^64.
    const uint64_t mul = 0x9ddfea08eb382d69ULL;
    const size_t length = bytes.size();
    unsigned char padded[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* first = data;
    const unsigned char* last = length >= 8 ? data + length - 8 : padded;
    if (length < 8) {
        if (length > 0) std::memcpy(padded, data, length);
        first = padded;
    }
    const uint64_t a = readLittleEndian64(first);
    const uint64_t b = readLittleEndian64(last);
    const uint64_t v = rotateRight(b + length, static_cast<unsigned>(length));
    uint64_t h = (a ^ v) * mul;
    h ^= h >> 47;
    uint64_t g = (v ^ h) * mul;
    g ^= g >> 47;
    g *= mul;
    return g ^ b;
}

std::string TexManager::unlockKey(const std::string& texturePath) { return std::to_string(hashPath(texturePath)); }

void TexManager::load(const std::function<void(std::vector<TexItem>&)>& callback) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    std::vector<TexItem> items;
    items.reserve(kTextureCount);
    for (int i = 0; i < kTextureCount; ++i) {
        const CatalogueEntry& entry = kCatalogue[i];
        bool& locked = lockTable()[i];
        if (locked && settings->getBoolForKey(unlockKey(entry.texture), false)) locked = false;
        TexItem item;
        item.texture = entry.texture;
        item.preview = entry.preview;
        item.adLocked = locked;
        item.goldPrice = 0;
        items.push_back(std::move(item));
    }
    if (callback) callback(items);
}

void TexManager::setTexture(TexItem& item) {
    if (GameMainScene* scene = GameDataManager::getInstance()->scene) scene->setTexture(item.texture);
    current = item.texture;
    keepChoice_(item);
}

void TexManager::keepChoice_(TexItem& item) {
    if (item.adLocked) {
        saveData(true);
        item.adLocked = false;
    } else {
        engine::UserDefault::getInstance()->setStringForKey(kCurrentKey, current);
    }
}

void TexManager::saveData(bool unlock) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kCurrentKey, current);
    if (unlock) settings->setBoolForKey(unlockKey(current), true);
}

std::string TexManager::getDotTexture() const {
    return current.find("def_.png") != std::string::npos ? std::string(kDotDefaultTexture) : current;
}

}  // namespace qel
