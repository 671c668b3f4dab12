// effectgen: writes an effect file from readable JSON sources (EffectWriter.h has the schema).
//
//   effectgen [--version N] -o out.effect source.json [more.json ...]
//
// The sources' lists are concatenated into one file in the order given; --version writes the
// file at that format version (fields the version lacks are left out) instead of the first
// source's "version". Sources may hold // and /* */ comments. Exit status 0 on success, 1 when a
// source cannot be read or is malformed, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "EffectWriter.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: effectgen [--version N] -o out.effect source.json [more.json ...]\n");
    return 2;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int version = -1;
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc) {
            version = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (argv[i][0] == '-') {
            return usage();
        } else {
            inputs.push_back(argv[i]);
        }
    }
    if (output.empty() || inputs.empty()) return usage();

    std::vector<rapidjson::Document> documents(inputs.size());
    std::vector<const rapidjson::Value*> sources;
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::string text;
        if (!readText(inputs[i], text)) {
            std::fprintf(stderr, "effectgen: cannot read %s\n", inputs[i].c_str());
            return 1;
        }
        documents[i].Parse<rapidjson::kParseCommentsFlag>(text.c_str(), text.size());
        if (documents[i].HasParseError()) {
            std::fprintf(stderr, "effectgen: %s: %s at byte %zu\n", inputs[i].c_str(),
                         rapidjson::GetParseError_En(documents[i].GetParseError()), documents[i].GetErrorOffset());
            return 1;
        }
        sources.push_back(&documents[i]);
    }

    std::vector<uint8_t> bytes;
    std::string error;
    if (!effectgen::writeEffect(sources, version, bytes, error)) {
        std::fprintf(stderr, "effectgen: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path target(output);
    std::error_code ignored;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "effectgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
