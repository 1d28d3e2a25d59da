#pragma once
// Decoding a JPEG held in memory with libjpeg.

#include <QByteArray>
#include <QImage>

namespace kestrane {

// The decoded picture, or a null image when the data is no JPEG that libjpeg can read.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace kestrane
