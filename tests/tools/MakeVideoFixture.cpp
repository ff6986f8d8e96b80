// Writes a short silent video: an AVI file of JPEG frames, 320 x 240, 10 frames at 5 frames per
// second (2 seconds). Each frame shows a bar that moves across a coloured field and the frame's
// number, so that frames differ.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Must stay above 1, because jpegFrame() divides by kFrames - 1.
constexpr int kFrames = 10;
constexpr int kRate = 5;

// RIFF numbers are little-endian, whatever the byte order of the machine.
void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Builds identifier, size, data. The size leaves out the eight bytes in front and the padding: 5
// bytes of data give a size field of 5 and a chunk of 14 bytes.
QByteArray chunk(const char* id, const QByteArray& data) {
    QByteArray out(id, 4);
    put32(out, static_cast<quint32>(data.size()));
    out += data;
    // Chunks start at even offsets, so odd data gets a filler byte.
    if (data.size() % 2)
        out += '\0';
    return out;
}

// The type belongs to the data, so the size counts its four bytes.
QByteArray list(const char* type, const QByteArray& content) {
    return chunk("LIST", QByteArray(type, 4) + content);
}

QByteArray jpegFrame(int index) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Steps of 36 degrees give the ten frames ten different hues, 0 to 324.
    image.fill(QColor::fromHsv(index * 36 % 360, 120, 220));
    QPainter painter(&image);
    // Multiplying before dividing keeps the integer steps even: the bar starts at 0, then 31, and
    // ends at 280, where its 40 pixels touch the right edge.
    painter.fillRect(index * (kWidth - 40) / (kFrames - 1), 60, 40, 120, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 190, kWidth, 40), Qt::AlignCenter, QString::number(index + 1));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return data;
}

QByteArray mainHeader(quint32 largest) {
    QByteArray h;
    put32(h, 1000000 / kRate); // microseconds per frame
    // An upper bound for the bytes per second, as if each frame were the largest.
    put32(h, largest * kRate);
    put32(h, 0);
    put32(h, 0x10); // has an index
    put32(h, kFrames);
    put32(h, 0);
    put32(h, 1); // streams
    put32(h, largest);
    put32(h, kWidth);
    put32(h, kHeight);
    for (int i = 0; i < 4; ++i)
        put32(h, 0);
    return chunk("avih", h);
}

QByteArray streamHeaders(quint32 largest) {
    QByteArray h("vidsMJPG", 8);
    put32(h, 0);     // flags
    put32(h, 0);     // priority, language
    put32(h, 0);     // initial frames
    put32(h, 1);     // scale
    // Rate divided by scale is the frame rate, here 5 / 1.
    put32(h, kRate); // rate
    put32(h, 0);     // start
    put32(h, kFrames);
    put32(h, largest);
    put32(h, 0xFFFFFFFF); // quality
    put32(h, 0);          // sample size
    put16(h, 0);
    put16(h, 0);
    put16(h, kWidth);
    put16(h, kHeight);
    QByteArray f;
    // The size of this format header itself: the fields from here to the four zeros add up to 40
    // bytes.
    put32(f, 40);
    put32(f, kWidth);
    put32(f, kHeight);
    put16(f, 1);
    put16(f, 24);
    f += QByteArray("MJPG", 4);
    // The size of an unpacked frame at 24 bits per pixel, 230400 bytes.
    put32(f, kWidth * kHeight * 3);
    for (int i = 0; i < 4; ++i)
        put32(f, 0);
    return list("strl", chunk("strh", h) + chunk("strf", f));
}

// Encodes the frames before the headers, because these need the size of the largest one.
QByteArray avi() {
    QByteArray movi;
    QByteArray index;
    quint32 largest = 0;
    for (int i = 0; i < kFrames; ++i) {
        const QByteArray frame = jpegFrame(i);
        largest = std::max(largest, static_cast<quint32>(frame.size()));
        index += QByteArray("00dc", 4);
        put32(index, 0x10); // a key frame
        // Offsets count from the "movi" type, so the first frame is at 4. This must be read before
        // the frame is appended: after a first frame of 3001 bytes, stored as 8 + 3001 + 1, the
        // second is at 3014.
        put32(index, static_cast<quint32>(4 + movi.size()));
        put32(index, static_cast<quint32>(frame.size()));
        movi += chunk("00dc", frame);
    }
    const QByteArray body = QByteArray("AVI ", 4) +
                            list("hdrl", mainHeader(largest) + streamHeaders(largest)) + list("movi", movi) +
                            chunk("idx1", index);
    return chunk("RIFF", body);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-video-fixture OUTPUT.avi\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    // flush() brings out write errors that buffering would otherwise hide until the file closes.
    if (!file.open(QIODevice::WriteOnly) || file.write(avi()) < 0 || !file.flush()) {
        std::fprintf(stderr, "make-video-fixture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
