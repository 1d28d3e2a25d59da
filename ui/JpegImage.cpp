/*
 * Decodes a JPEG in two stages: libjpeg fills a plain RGB byte buffer, and the rows are then
 * copied into a QImage. A fatal libjpeg error jumps back into the reading function, which releases
 * the decoder and reports failure, so the caller sees a null image.
 */
#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kestrane {
namespace {

struct DecodedPixels {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;  // rows of Width * 3 bytes
};

// Base must stay the first member: libjpeg holds a pointer to it, which ErrorExit casts back to
// the whole struct.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// libjpeg reports fatal errors by a call that must not return, hence the jump. No object with a
// destructor lives in this frame: the pixels belong to the caller.
bool ReadJpeg(const unsigned char* data, unsigned long size, DecodedPixels* out) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.output_message = IgnoreMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which chooses a default, and starting, which fixes the
    // output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->Width = static_cast<int>(info.output_width);
    out->Height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(out->Width) * 3;
    out->Rgb.resize(stride * static_cast<std::size_t>(out->Height));
    // libjpeg advances output_scanline itself as rows are read.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->Rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) return {};
    DecodedPixels pixels;
    if (!ReadJpeg(reinterpret_cast<const unsigned char*>(data.constData()),
                  static_cast<unsigned long>(data.size()), &pixels))
        return {};
    QImage image(pixels.Width, pixels.Height, QImage::Format_RGB888);
    const std::size_t stride = static_cast<std::size_t>(pixels.Width) * 3;
    // QImage pads its lines to 4 bytes: a width of 5 gives 15 bytes in a line of 16, so rows are
    // copied singly.
    for (int y = 0; y < pixels.Height; ++y)
        std::copy_n(pixels.Rgb.data() + stride * y, stride, image.scanLine(y));
    return image;
}

}  // namespace kestrane
