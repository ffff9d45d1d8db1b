// What every page shares of its looks: the picture on the left, the program's icon,
// the maker's notice shown as the picture's hint, and the page font.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "sweepkin/version.h"

namespace sweepkin {

// The 200 by 300 picture at the left of every page.
QPixmap WizardPicture();
QIcon ProgramIcon();
// "Sweepkin <version> - <SWEEPKIN_COPYRIGHT>"
QString CopyrightNotice(const QString& version = QStringLiteral(SWEEPKIN_VERSION_MAJOR_MINOR));
// An 8-point sans at 96 dpi, given in pixels so that the fixed layout of the pages
// does not move with the screen's resolution: MS Sans Serif where it exists,
// otherwise Liberation Sans, which sets text in about the same width.
QFont PageFont();

}  // namespace sweepkin
