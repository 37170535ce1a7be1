// Helpers that lay out controls at the fixed pixel positions of a window design.
//
// The windows are drawn for the fonts of the PLC engineering station ("MS Sans Serif",
// "Arial", "Courier New"). Where those are missing, the metric-compatible Liberation
// fonts stand in, so that texts fill their designed boxes as they were drawn.
#pragma once

#include "window_design.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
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

// The main window's design in Qt's terms.
QFont font(const workbench::design::Font& font);
QColor colour(workbench::design::Colour colour);
QRect rect(const workbench::design::Rect& rect);
// A control of the window's design as a widget of `parent`, named as the design names it; a
// button runs its command when clicked.
QWidget* build(QWidget* parent, const workbench::design::Control& control,
               const std::function<void(workbench::design::Command)>& run);
// The design's tab order among the controls made in `client`.
void followTabOrder(QWidget& client);
// The shortcuts as key sequences; the keypad's twins are left out, since Qt's shortcuts match
// them with the main block's keys.
QList<QKeySequence> keys(std::span<const workbench::design::Shortcut> shortcuts);
// The design's menus on `bar`, each menu and item named as the design names it; an item
// chosen runs its command. File > Recent files is left empty.
void buildMenus(QMenuBar& bar, const std::function<void(workbench::design::Command)>& run);
// The keys of the buttons as actions of `window`, which work wherever the focus is in it; the
// buttons' tooltips name them.
void buildButtonKeys(QWidget& window, const std::function<void(workbench::design::Command)>& run);
// File > Recent files with the paths as the desktop shows them, most recent first; an item
// chosen opens the file at its place of the list.
void fillRecentFiles(QMenu& menu, const std::vector<std::string>& shownPaths,
                     const std::function<void(std::size_t)>& open);
// The file dialogs' filters, each pattern also in capitals: the file systems here tell case.
QString fileFilter();

} // namespace design
