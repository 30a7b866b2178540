// JPEG through libjpeg. libjpeg reports fatal errors through a jump back to
// the decoding function; everything that must survive the jump lives in a
// heap record reached through a pointer set before the jump point, and no
// object with a destructor is created after it. A warning (premature end of
// data, corrupt entropy data) counts as a failure: libjpeg would otherwise
// pad the picture with grey.
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gpu/ImageDecodeInternal.h"

namespace platform::gpu {

using namespace imagedetail;

namespace {

constexpr uint64_t kJpegBaseMemory = 16u << 20;
constexpr uint64_t kJpegMemoryPerFileByte = 64;

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void OnJpegError(j_common_ptr c)
{
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void OnJpegMessage(j_common_ptr c, int level)
{
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    if (level < 0 && e->warnings++ == 0)
        (*c->err->format_message)(c, e->message);
}

struct DecodeJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    bool created = false;
    std::vector<uint8_t> row;
    ImageError result = ImageError::None;
    std::string reason;
};

// The part that may be jumped out of; returns false after a jump.
bool RunDecode(DecodeJob* job, const uint8_t* data, size_t size, Image* out, uint32_t maxSide)
{
    if (setjmp(job->errors.jump)) {
        job->result = ImageError::InvalidData;
        job->reason = job->errors.pub.msg_code == JERR_NO_BACKING_STORE
                          ? "JPEG: decoding the picture needs more memory than a file of this size may take"
                          : std::string("JPEG: ") + job->errors.message;
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    job->created = true;
    // libjpeg takes what a progressive or multi-scan picture's coefficients
    // need when decoding starts, whatever the file holds: a few hundred bytes
    // declaring 8192 x 8192 would take hundreds of megabytes. Its memory is
    // bounded in proportion to the file; a picture that needs more is
    // refused before the memory is taken (it has no backing store to spill to).
    job->cinfo.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(
        kJpegBaseMemory + uint64_t(size) * kJpegMemoryPerFileByte, uint64_t(1) << 30));
    jpeg_mem_src(&job->cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&job->cinfo, TRUE) != JPEG_HEADER_OK || job->errors.warnings) {
        job->result = ImageError::InvalidData;
        job->reason = std::string("JPEG: bad header ") + job->errors.message;
        return false;
    }
    const uint32_t width = job->cinfo.image_width, height = job->cinfo.image_height;
    job->result = CheckSides(width, height, maxSide, &job->reason);
    if (job->result != ImageError::None) {
        job->reason.insert(0, "JPEG: ");
        return false;
    }
    const bool cmyk = job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK;
    job->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&job->cinfo);
    if (job->errors.warnings || job->cinfo.output_width != width || job->cinfo.output_height != height ||
        job->cinfo.output_components != 4) {
        job->result = ImageError::InvalidData;
        job->reason = std::string("JPEG: ") + job->errors.message;
        return false;
    }
    job->row.resize(size_t(width) * 4);
    out->width = width;
    // Rows are appended as they arrive, so a short file never takes the
    // memory of the whole picture.
    while (job->cinfo.output_scanline < height) {
        JSAMPROW rows[1] = {job->row.data()};
        if (jpeg_read_scanlines(&job->cinfo, rows, 1) != 1 || job->errors.warnings) {
            job->result = ImageError::InvalidData;
            job->reason = std::string("JPEG: ") + (job->errors.warnings ? job->errors.message : "rows missing");
            return false;
        }
        const uint8_t* p = job->row.data();
        for (uint32_t x = 0; x < width; ++x, p += 4) {
            if (cmyk) {
                // Adobe writes inverted CMYK; others store ink amounts.
                uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
                if (!job->cinfo.saw_Adobe_marker) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out->pixels.push_back(Argb(255, c * k / 255, m * k / 255, y * k / 255));
            } else {
                out->pixels.push_back(Argb(255, p[2], p[1], p[0]));
            }
        }
    }
    jpeg_finish_decompress(&job->cinfo);
    if (job->errors.warnings) {
        job->result = ImageError::InvalidData;
        job->reason = std::string("JPEG: ") + job->errors.message;
        return false;
    }
    out->height = height;
    return true;
}

struct EncodeJob {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long bytes = 0;
    std::vector<uint8_t> row;
};

bool RunEncode(EncodeJob* job, const Image* image, int quality, bool progressive)
{
    if (setjmp(job->errors.jump))
        return false;
    jpeg_create_compress(&job->cinfo);
    job->created = true;
    jpeg_mem_dest(&job->cinfo, &job->buffer, &job->bytes);
    job->cinfo.image_width = image->width;
    job->cinfo.image_height = image->height;
    job->cinfo.input_components = 4;
    job->cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&job->cinfo);
    jpeg_start_compress(&job->cinfo, TRUE);
    job->row.resize(size_t(image->width) * 4);
    while (job->cinfo.next_scanline < image->height) {
        const uint32_t* src = &image->pixels[size_t(job->cinfo.next_scanline) * image->width];
        for (uint32_t x = 0; x < image->width; ++x) {
            job->row[x * 4 + 0] = uint8_t(src[x]);
            job->row[x * 4 + 1] = uint8_t(src[x] >> 8);
            job->row[x * 4 + 2] = uint8_t(src[x] >> 16);
            job->row[x * 4 + 3] = 255;
        }
        JSAMPROW rows[1] = {job->row.data()};
        jpeg_write_scanlines(&job->cinfo, rows, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    return true;
}

void InitErrors(JpegErrors& e)
{
    jpeg_std_error(&e.pub);
    e.pub.error_exit = OnJpegError;
    e.pub.emit_message = OnJpegMessage;
    e.message[0] = 0;
    e.warnings = 0;
}

}  // namespace

ImageError DecodeJpeg(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail)
{
    out = Image();
    if (!data || size < 4)
        return Invalid(detail, "JPEG: too short");
    std::unique_ptr<DecodeJob> job;
    try {
        job = std::make_unique<DecodeJob>();
        std::memset(&job->cinfo, 0, sizeof(job->cinfo));
        InitErrors(job->errors);
        job->cinfo.err = &job->errors.pub;
        bool ok = false;
        try {
            ok = RunDecode(job.get(), data, size, &out, maxSide);
        } catch (const std::bad_alloc&) {
            job->result = ImageError::OutOfMemory;
            job->reason = "JPEG: out of memory";
        }
        if (job->created)
            jpeg_destroy_decompress(&job->cinfo);
        if (!ok || job->result != ImageError::None) {
            out = Image();
            if (detail)
                *detail = job->reason;
            return job->result == ImageError::None ? ImageError::InvalidData : job->result;
        }
    } catch (const std::bad_alloc&) {
        out = Image();
        return ImageError::OutOfMemory;
    }
    return ImageError::None;
}

bool EncodeJpeg(const Image& image, int quality, bool progressive, std::string& out)
{
    out.clear();
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height ||
        image.width > 65500 || image.height > 65500)
        return false;
    auto job = std::make_unique<EncodeJob>();
    std::memset(&job->cinfo, 0, sizeof(job->cinfo));
    InitErrors(job->errors);
    job->cinfo.err = &job->errors.pub;
    const bool ok = RunEncode(job.get(), &image, quality < 1 ? 1 : (quality > 100 ? 100 : quality), progressive);
    if (job->created)
        jpeg_destroy_compress(&job->cinfo);
    if (ok && job->buffer)
        out.assign(reinterpret_cast<const char*>(job->buffer), job->bytes);
    std::free(job->buffer);
    return ok && !out.empty();
}

}
