// Draws every numbered picture of the manifest at its size, writes it as
// <out>/<number>.<gif|png|jpg> (GIFs through the program's own encoder) and packs them all into
// one file that the build embeds in the program.
//
//   ravolt-artgen --manifest resources/manifest.tsv --out DIR --pack FILE
//                 [--sheet FILE.png [--from N] [--to N] [--zoom 1..4]]
//
// --sheet also writes a contact sheet of the pictures (decoded back from the written bytes) to
// look at the art in one image.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "generator/art.h"
#include "generator/quantize.h"
#include "media/gif_encoder.h"
#include "platform/toolkit_runtime.h"

namespace {

using artgen::Row;

bool readManifest(const QString& path, std::vector<Row>& rows, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path;
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool header = true;
    int line = 0;
    while (!in.atEnd()) {
        QString text = in.readLine();
        ++line;
        if (header) {
            header = false;
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        QStringList c = text.split('\t');
        if (c.size() != 7) {
            error = QString("line %1: %2 columns").arg(line).arg(c.size());
            return false;
        }
        Row r{c[0].toInt(), c[1], c[2].toInt(), c[3].toInt(), c[4], c[5], c[6]};
        if (r.number <= 0 || r.width <= 0 || r.height <= 0) {
            error = QString("line %1: bad number or size").arg(line);
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

QByteArray toBytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

QByteArray saveAs(const QImage& img, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return out;
}

// The picture's file bytes, or empty on failure.
QByteArray encode(const Row& row, const artgen::Drawing& d) {
    for (const QImage& f : d.frames)
        if (f.width() != row.width || f.height() != row.height)
            return {};
    if (row.format == "png") {
        // The jade medallion sheet is a palette PNG; the other sheets keep full RGBA.
        if (row.number == 817)
            return saveAs(artgen::toIndexed8(d.frames.front(), d.matte), "PNG");
        return saveAs(d.frames.front().convertToFormat(QImage::Format_ARGB32), "PNG");
    }
    if (row.format == "jpg") {
        QImage flat(row.width, row.height, QImage::Format_RGB32);
        flat.fill(QColor::fromRgb(d.matte));
        QPainter p(&flat);
        p.drawImage(0, 0, d.frames.front());
        p.end();
        return saveAs(flat, "JPG", 92);
    }
    artgen::Indexed q = artgen::quantize(d.frames, d.matte);
    if (q.frames.size() == 1)
        return toBytes(media::encodeGifImage(q.frames.front(), q.palette, q.transparent));
    media::GifAnimation a;
    a.width = row.width;
    a.height = row.height;
    a.palette = q.palette;
    a.loops = 0;  // for ever
    for (std::size_t i = 0; i < q.frames.size(); ++i) {
        media::GifAnimationFrame f;
        f.image = q.frames[i];
        f.delayMs = d.delaysMs.value(static_cast<qsizetype>(i), 100);
        // Transparent frames are cleared before the next one so no trace stays behind.
        f.disposal = q.transparent ? 2 : 1;
        f.transparentIndex = q.transparent;
        a.frames.push_back(std::move(f));
    }
    return toBytes(media::encodeGifAnimation(a));
}

void putLe32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 255));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path + ".tmp");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    QFile::remove(path);
    return QFile::rename(path + ".tmp", path);
}

QImage contactSheet(const std::vector<std::pair<int, QByteArray>>& pics, int zoom) {
    const int cellW = 170 * zoom, cellH = 160 * zoom;
    const int cols = static_cast<int>(std::clamp<std::size_t>(pics.size(), 1, 10));
    int rows = static_cast<int>((pics.size() + cols - 1) / cols);
    QImage sheet(cols * cellW, std::max(1, rows) * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(0x3a, 0x4a, 0x3e));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont f(artgen::kCaptionFamily);
    f.setPixelSize(12);
    p.setFont(f);
    for (std::size_t i = 0; i < pics.size(); ++i) {
        int x = static_cast<int>(i % cols) * cellW, y = static_cast<int>(i / cols) * cellH;
        QImage img = QImage::fromData(pics[i].second);
        QRect box(x + 5, y + 5, cellW - 10, cellH - 25);
        if (!img.isNull()) {
            QSize s = img.size() * zoom;
            if (s.width() > box.width() || s.height() > box.height())
                s.scale(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(box.x() + (box.width() - s.width()) / 2,
                              box.y() + (box.height() - s.height()) / 2, s.width(), s.height()),
                        img);
        }
        p.setPen(Qt::white);
        p.drawText(QRect(x, y + cellH - 20, cellW, 18), Qt::AlignCenter,
                   QString("%1 (%2x%3)").arg(pics[i].first).arg(img.width()).arg(img.height()));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where XDG_RUNTIME_DIR is not set, Qt starts with a throwaway runtime folder of ours.
    std::optional<platform::ToolkitRuntimeFolder> runtimeFolder(std::in_place);
    QGuiApplication app(argc, argv);
    runtimeFolder.reset();
    QStringList args = app.arguments();
    auto opt = [&](const QString& name, const QString& fallback = {}) {
        int i = static_cast<int>(args.indexOf(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    QString manifest = opt("--manifest"), outDir = opt("--out"), packPath = opt("--pack");
    QString sheetPath = opt("--sheet");
    int from = opt("--from", "0").toInt(), to = opt("--to", "100000").toInt();
    if (manifest.isEmpty() || outDir.isEmpty() || packPath.isEmpty()) {
        std::fprintf(stderr,
                     "usage: ravolt-artgen --manifest FILE --out DIR --pack FILE [--sheet PNG]\n");
        return 2;
    }
    if (!QFontDatabase::families().contains(artgen::kCaptionFamily))
        std::fprintf(stderr, "warning: font family \"%s\" is not installed; captions fall back\n",
                     artgen::kCaptionFamily);

    std::vector<Row> rows;
    QString error;
    if (!readManifest(manifest, rows, error)) {
        std::fprintf(stderr, "manifest: %s\n", qPrintable(error));
        return 1;
    }
    QDir().mkpath(outDir);
    // The pack: "RVPK", a 32-bit count, then per picture its number, offset and length, then
    // the pictures' bytes (offsets from the pack's start, all little-endian). The index comes
    // first so that registering the pictures reads only it, not the pictures' pages.
    QByteArray index("RVPK"), data;
    putLe32(index, static_cast<quint32>(rows.size()));
    const quint32 dataStart = static_cast<quint32>(8 + 12 * rows.size());
    std::vector<std::pair<int, QByteArray>> shown;
    for (const Row& row : rows) {
        QByteArray bytes = encode(row, artgen::drawPicture(row));
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "picture %d: drawing or encoding failed\n", row.number);
            return 1;
        }
        if (!writeFile(QString("%1/%2.%3").arg(outDir).arg(row.number).arg(row.format), bytes)) {
            std::fprintf(stderr, "picture %d: cannot write\n", row.number);
            return 1;
        }
        putLe32(index, static_cast<quint32>(row.number));
        putLe32(index, dataStart + static_cast<quint32>(data.size()));
        putLe32(index, static_cast<quint32>(bytes.size()));
        data.append(bytes);
        if (row.number >= from && row.number <= to)
            shown.emplace_back(row.number, bytes);
    }
    if (!writeFile(packPath, index + data)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(packPath));
        return 1;
    }
    if (!sheetPath.isEmpty() &&
        !contactSheet(shown, std::clamp(opt("--zoom", "1").toInt(), 1, 4)).save(sheetPath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sheetPath));
        return 1;
    }
    return 0;
}
