/*
 * Renders the program's SVG art into bitmaps at the pixel sizes needed, and builds the notice and
 * the font that pages share.
 */
#include "pages/page_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include "sweepkin/version.h"

namespace sweepkin {
namespace {

QImage Render(const QString& resource, QSize size) {
    QSvgRenderer renderer(resource);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing paints
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// Drawn at the screen's pixel density, so that a scaled screen shows it sharp.
QPixmap RenderSharp(const QString& resource, QSize size) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    // At a ratio of 2, the 200 by 300 picture is rendered at 400 by 600 pixels; setting the ratio
    // below keeps its laid-out size at 200 by 300.
    QPixmap pixmap = QPixmap::fromImage(Render(resource, size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

QPixmap WizardPicture() {
    return RenderSharp(QStringLiteral(":/art/wizard-picture.svg"), QSize(200, 300));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(
            Render(QStringLiteral(":/art/sweepkin-icon.svg"), QSize(side, side))));
    return icon;
}

QString CopyrightNotice(const QString& version) {
    // The macro must be a string literal to join this one, and a %1 inside it would be replaced
    // too.
    return QStringLiteral("Sweepkin %1 - " SWEEPKIN_COPYRIGHT).arg(version);
}

QFont PageFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace sweepkin
