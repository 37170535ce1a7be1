// Helpers that lay out controls at the fixed pixel positions of a window design.
//
// The windows are drawn for the fonts of the PLC engineering station ("MS Sans Serif",
// "Arial", "Courier New"). Where those are missing, the metric-compatible Liberation
// fonts stand in, so that texts fill their designed boxes as they were drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace design {

// Font weight of a design font.
enum class Weight { Normal, Bold };

// A font of the design: the family with its Liberation fallback, the character height in pixels.
QFont font(const QString& family, int pixelHeight, Weight weight = Weight::Normal);

// A label at a fixed place whose text is drawn in colour on the parent's background.
QLabel* label(QWidget* parent, const QString& objectName, const QRect& geometry,
              const QString& text, const QColor& colour = Qt::black);

// Widens a label to its text where the stand-in font runs wider than the designed one, as
// a label that sizes itself to its text would; place and height stay as designed.
void widenToText(QLabel* label);

// Gives a label an opaque background of its own.
void fillBackground(QLabel* label, const QColor& background);

// A one-pixel black rectangle outline, no fill, that lets clicks through to what lies below.
QFrame* outline(QWidget* parent, const QString& objectName, const QRect& geometry);

// A push button at a fixed place.
QPushButton* button(QWidget* parent, const QString& objectName, const QRect& geometry,
                    const QString& text);

} // namespace design
