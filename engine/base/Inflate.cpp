#include "engine/base/Inflate.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

bool isGzipData(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return p && size >= 2 && p[0] == 0x1f && p[1] == 0x8b;
}

bool isZlibData(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    // CMF: deflate with a window of at most 32 KiB; CMF*256+FLG a multiple of 31.
    return p && size >= 2 && (p[0] & 0x0f) == 8 && (p[0] >> 4) <= 7 && ((p[0] << 8) | p[1]) % 31 == 0;
}

bool inflateData(const void* data, size_t size, std::vector<uint8_t>& out, size_t maxOutputSize) {
    out.clear();
    const bool gzip = isGzipData(data, size);
    if (!gzip && !isZlibData(data, size)) return false;

    z_stream stream{};
    // 15 + 32: the largest window, with zlib or gzip told apart by the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;

    const auto* input = static_cast<const uint8_t*>(data);
    size_t inputLeft = size;
    bool ok = false;
    constexpr size_t kChunk = 64 * 1024;
    for (;;) {
        // zlib counts in uInt; feed big inputs in slices.
        if (stream.avail_in == 0 && inputLeft > 0) {
            uInt slice = static_cast<uInt>(std::min<size_t>(inputLeft, 1u << 30));
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = slice;
            input += slice;
            inputLeft -= slice;
        }
        // Inflate into the free tail of `out`; once it holds maxOutputSize bytes, into a one-byte
        // probe, which must stay empty for the data to fit.
        size_t used = out.size();
        uint8_t probe = 0;
        size_t grow = std::min(kChunk, maxOutputSize - used);
        if (grow > 0) {
            out.resize(used + grow);
            stream.next_out = out.data() + used;
            stream.avail_out = static_cast<uInt>(grow);
        } else {
            stream.next_out = &probe;
            stream.avail_out = 1;
        }
        int rc = inflate(&stream, Z_NO_FLUSH);
        if (grow > 0) {
            out.resize(used + (grow - stream.avail_out));
        } else if (stream.avail_out == 0) {
            break;  // more than maxOutputSize bytes
        }
        if (rc == Z_STREAM_END) {
            // A gzip file may hold several members back to back; anything else after the end
            // of the stream is ignored.
            if (gzip && stream.avail_in >= 2 && isGzipData(stream.next_in, stream.avail_in)) {
                if (inflateReset(&stream) != Z_OK) break;
                continue;
            }
            ok = true;
            break;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress possible: out of input (truncated) unless more input is waiting.
            if (stream.avail_in == 0 && inputLeft == 0) break;
            continue;
        }
        if (rc != Z_OK) break;  // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR, Z_STREAM_ERROR
        if (stream.avail_in == 0 && inputLeft == 0 && stream.avail_out > 0) break;  // truncated
    }
    inflateEnd(&stream);
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

}  // namespace engine
