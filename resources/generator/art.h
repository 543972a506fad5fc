// The drawings of the numbered pictures: one function per look of the manifest.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace artgen {

// One row of resources/manifest.tsv.
struct Row {
    int number = 0;
    QString format;  // gif, png or jpg
    int width = 0;
    int height = 0;
    QString what;
    QString caption;
    QString look;  // drawing recipe, e.g. "card:2:14" or "button:hover:gold"
};

struct Drawing {
    QList<QImage> frames;  // ARGB32 premultiplied, each exactly width x height
    QList<int> delaysMs;   // per frame when animated
    QRgb matte = 0;        // what semi-transparent edges are blended on for GIF
};

// The family every caption is drawn in.
inline const char* kCaptionFamily = "WenQuanYi Micro Hei";

Drawing drawPicture(const Row& row);

}  // namespace artgen
