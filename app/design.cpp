#include "design.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace design {

namespace {

// Liberation Sans has the metrics of Arial; it is also the closest metric match for the
// bitmap "MS Sans Serif". Liberation Mono has the metrics of Courier New.
QString liberationFallback(const QString& family) {
    if (family == QLatin1String("Courier New")) {
        return QStringLiteral("Liberation Mono");
    }
    return QStringLiteral("Liberation Sans");
}

} // namespace

QFont font(const QString& family, int pixelHeight, Weight weight) {
    QFont result;
    result.setFamilies({family, liberationFallback(family)});
    result.setPixelSize(pixelHeight);
    result.setBold(weight == Weight::Bold);
    return result;
}

QLabel* label(QWidget* parent, const QString& objectName, const QRect& geometry,
              const QString& text, const QColor& colour) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(objectName);
    result->setGeometry(geometry);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, colour);
    result->setPalette(palette);
    return result;
}

void widenToText(QLabel* label) {
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

void fillBackground(QLabel* label, const QColor& background) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

QFrame* outline(QWidget* parent, const QString& objectName, const QRect& geometry) {
    auto* result = new QFrame(parent);
    result->setObjectName(objectName);
    result->setGeometry(geometry);
    result->setFrameStyle(QFrame::Box | QFrame::Plain);
    result->setLineWidth(1);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    result->setPalette(palette);
    result->setAttribute(Qt::WA_TransparentForMouseEvents);
    return result;
}

QPushButton* button(QWidget* parent, const QString& objectName, const QRect& geometry,
                    const QString& text) {
    auto* result = new QPushButton(text, parent);
    result->setObjectName(objectName);
    result->setGeometry(geometry);
    return result;
}

} // namespace design
