#include "platform/render/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/assets/Assets.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

constexpr std::size_t kKeptMessageBytes = 96;

// What one decode shares with libpng's callbacks and with the code after a longjmp: nothing in
// the frame that calls setjmp may need a destructor, so everything that does lives here.
struct Decoding {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Read as straight-alpha RGBA bytes, then turned into premultiplied ARGB in place.
    std::vector<std::uint32_t> pixels;

    // Where a failed decode stopped, kept in fixed buffers: libpng's callbacks may neither throw
    // nor allocate, and its chunk messages live on a stack the longjmp leaves.
    char error[kKeptMessageBytes] = {};
    char firstWarning[kKeptMessageBytes] = {};  // a refused header's reason comes as a warning
    std::uint32_t errorChunk = 0;
    bool endedEarly = false;
    std::uint32_t endState = 0;  // PNG_IO_* where the bytes ran out
    std::uint32_t endChunk = 0;
    bool inHeader = true;  // still in png_read_info
    int pass = -1;         // the pass and row being read, from 0; -1 outside the rows
    int passes = 0;
    std::uint32_t row = 0;

    ~Decoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

void copyCut(char (&to)[kKeptMessageBytes], png_const_charp from) {
    std::size_t n = 0;
    for (; from && from[n] && n + 1 < sizeof to; ++n) to[n] = from[n];
    to[n] = 0;
}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
    if (d->bytes->size() - d->position < length) {
        d->endedEarly = true;
        d->endState = png_get_io_state(png);
        d->endChunk = png_get_io_chunk_type(png);
        png_error(png, "the file ends early");
    }
    std::memcpy(out, d->bytes->data() + d->position, length);
    d->position += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
    copyCut(d->error, message);
    d->errorChunk = png_get_io_chunk_type(png);
    png_longjmp(png, 1);
}

// A warning leaves a decodable image; the first is kept as the reason for a refused header.
void onWarning(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
    if (!d->firstWarning[0]) copyCut(d->firstWarning, message);
}

enum class Outcome { Decoded, Refused, TooManyPixels, OddRows, OutOfMemory };

// libpng's steps up to the rows in `d.pixels`. Refused when libpng stops (the fault is in `d`).
Outcome readImage(Decoding& d) {
    // Set before anything that may longjmp here; nothing below needs a destructor run.
    if (setjmp(png_jmpbuf(d.png))) return Outcome::Refused;
    png_set_read_fn(d.png, &d, readBytes);
    png_set_user_limits(d.png, 0x7FFFFFFF, 0x7FFFFFFF);  // kMaxPixels decides, below
    png_set_chunk_malloc_max(d.png, PngDecoder::kMaxChunkBytes);
    png_set_chunk_cache_max(d.png, 16);
    // Every ancillary chunk but tRNS (which brings alpha) is skipped without being read into
    // memory.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(d.png, d.info);
    d.inHeader = false;

    d.width = png_get_image_width(d.png, d.info);
    d.height = png_get_image_height(d.png, d.info);
    if (std::uint64_t{d.width} * d.height > PngDecoder::kMaxPixels) return Outcome::TooManyPixels;

    // Every layout to 8-bit RGBA.
    const int colourType = png_get_color_type(d.png, d.info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(d.png, d.info) < 8)
        png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    png_set_strip_16(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    d.passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != std::size_t{d.width} * 4) return Outcome::OddRows;

    // A failed allocation must not throw through libpng's frames; it ends the decode here.
    try {
        d.pixels.resize(std::size_t{d.width} * d.height);
    } catch (const std::bad_alloc&) {
        return Outcome::OutOfMemory;
    }
    // Row by row rather than png_read_image: its table of row pointers would cost 8 bytes a
    // row, 512 MiB for an image one pixel wide.
    for (d.pass = 0; d.pass < d.passes; ++d.pass) {
        for (d.row = 0; d.row < d.height; ++d.row) {
            png_read_row(d.png, reinterpret_cast<png_bytep>(d.pixels.data() + std::size_t{d.row} * d.width), nullptr);
        }
    }
    d.pass = -1;
    png_read_end(d.png, nullptr);
    return Outcome::Decoded;
}

// ---------------------------------------------------------------------------------------------
// The fault, in our words: libpng's texts name its internals, and a chunk name or a message
// may carry bytes of the file.

constexpr std::size_t kShownLibpngCharacters = 80;
constexpr std::uint32_t kIend = 0x49454E44;  // "IEND" as png_get_io_chunk_type gives it

// Printable ASCII only, at most `limit` characters.
std::string sanitized(std::string_view text, std::size_t limit = kShownLibpngCharacters) {
    std::string out;
    for (char c : text.substr(0, limit)) out += c >= 0x20 && c < 0x7F ? c : '?';
    if (text.size() > limit) out += "...";
    return out;
}

std::string chunkName(std::uint32_t type) {
    const char name[4] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                          static_cast<char>(type)};
    return sanitized(std::string_view(name, 4));
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool containsAnyCase(std::string_view text, std::string_view part) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

std::string declared(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string tooManyPixels(std::uint64_t width, std::uint64_t height) {
    return "declares " + declared(width, height) + " pixels, more than the " + std::to_string(PngDecoder::kMaxPixels) +
           " an image may have";
}

// The row being read, 1-based, when the rows had begun.
std::string atRow(const Decoding& d) {
    if (d.pass < 0) return "";
    std::string at = " (image row " + std::to_string(d.row + 1) + " of " + std::to_string(d.height);
    if (d.passes > 1) at += ", pass " + std::to_string(d.pass + 1) + " of " + std::to_string(d.passes);
    return at + ")";
}

std::string endedEarly(const Decoding& d) {
    std::string text = "the file ends early";
    switch (d.endState & PNG_IO_MASK_LOC) {
        case PNG_IO_SIGNATURE: return text + ", in the signature";
        case PNG_IO_CHUNK_HDR:  // the chunk named is the one before
            text += d.endChunk ? ", after chunk " + chunkName(d.endChunk) : ", after the signature";
            break;
        case PNG_IO_CHUNK_DATA:
        case PNG_IO_CHUNK_CRC: text += ", in chunk " + chunkName(d.endChunk); break;
        default: break;
    }
    return text + atRow(d);
}

// A header libpng refuses: its size first, as that is what the file got wrong most often.
std::string refusedHeader(const Decoding& d) {
    const std::uint64_t width = png_get_image_width(d.png, d.info);
    const std::uint64_t height = png_get_image_height(d.png, d.info);
    if (width == 0 || height == 0) return "the image has no pixels: it declares " + declared(width, height);
    if (width * height > PngDecoder::kMaxPixels) return tooManyPixels(width, height);
    return "libpng refuses the image header: " + sanitized(d.firstWarning[0] ? d.firstWarning : d.error);
}

std::string refusal(const Decoding& d) {
    if (d.endedEarly) return endedEarly(d);
    const std::string_view error = d.error;
    if (endsWith(error, "CRC error")) return "checksum error in chunk " + chunkName(d.errorChunk);
    if (error == "Invalid IHDR data") return refusedHeader(d);
    // IEND read while looking for the first IDAT.
    if (d.inHeader && d.errorChunk == kIend) return "the file has no image data (no IDAT chunk)";
    if (error == "Not enough image data") return "the image data ends early" + atRow(d);
    if (containsAnyCase(error, "out of memory") || containsAnyCase(error, "insufficient memory")) {
        return "not enough memory to decode it";
    }
    return "libpng cannot read it: " + sanitized(error);
}

std::string faultOf(const Decoding& d, Outcome outcome) {
    switch (outcome) {
        case Outcome::Refused: return refusal(d);
        case Outcome::TooManyPixels: return tooManyPixels(d.width, d.height);
        case Outcome::OddRows: return "libpng gives rows of an unexpected length";
        case Outcome::OutOfMemory: return "not enough memory for " + declared(d.width, d.height) + " pixels";
        case Outcome::Decoded: break;
    }
    return "";
}

void premultiply(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& pixel : pixels) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &pixel, 4);
        const std::uint32_t a = rgba[3];
        const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixel = a << 24 | scale(rgba[0]) << 16 | scale(rgba[1]) << 8 | scale(rgba[2]);
    }
}

}  // namespace

BitmapDataPtr PngDecoder::decode(const std::vector<std::uint8_t>& bytes, const std::string&) {
    // libpng would name a short file that is not a PNG a file that ends early.
    if (bytes.empty()) fail("the file is empty");
    if (png_sig_cmp(bytes.data(), 0, std::min<std::size_t>(bytes.size(), 8)) != 0) fail("not a PNG file");
    Decoding d;
    d.bytes = &bytes;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    if (d.png) d.info = png_create_info_struct(d.png);
    if (!d.info) fail("not enough memory to decode it");
    const Outcome outcome = readImage(d);
    if (outcome != Outcome::Decoded) fail(faultOf(d, outcome));
    premultiply(d.pixels);
    return BitmapData::make(static_cast<int>(d.width), static_cast<int>(d.height), std::move(d.pixels));
}

void PngDecoder::install() { Assets::setImageDecoder(&PngDecoder::decode); }

}  // namespace tirna
