#include "design.h"

#include "qt_text.h"
#include "text_pane.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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

namespace wd = workbench::design;

QFont font(const wd::Font& font) {
    QFont result =
        design::font(fromUtf8(font.family), font.pixels, font.bold ? Weight::Bold : Weight::Normal);
    if (font.fixedPitch) {
        result.setFixedPitch(true);
        result.setStyleHint(QFont::TypeWriter);
    }
    return result;
}

QColor colour(wd::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

QRect rect(const wd::Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

QWidget* build(QWidget* parent, const wd::Control& control,
               const std::function<void(wd::Command)>& run) {
    const QString name = fromUtf8(control.name);
    const QString caption = fromUtf8(control.caption);
    switch (control.kind) {
    case wd::Kind::Shape:
        return outline(parent, name, rect(control.rect));
    case wd::Kind::Label:
    case wd::Kind::Summary: {
        QLabel* result = label(parent, name, rect(control.rect), caption, colour(control.colour));
        if (control.font != &wd::windowFont) {
            result->setFont(font(*control.font));
        }
        if (control.kind == wd::Kind::Label) {
            widenToText(result);
        }
        return result;
    }
    case wd::Kind::Button: {
        QPushButton* result = button(parent, name, rect(control.rect), caption);
        QObject::connect(result, &QPushButton::clicked, result,
                         [run, &control] { run(wd::commandOf(control.name)); });
        return result;
    }
    case wd::Kind::Pane: {
        TextPane* pane = TextPane::designed(parent, name, rect(control.rect));
        if (control.ownBackground) {
            QPalette palette = pane->palette();
            palette.setColor(QPalette::Base, colour(control.background));
            pane->setPalette(palette);
        }
        return pane;
    }
    }
    return nullptr;
}

void followTabOrder(QWidget& client) {
    const auto named = [&](std::string_view name) {
        return client.findChild<QWidget*>(fromUtf8(name));
    };
    for (std::size_t i = 1; i < wd::tabOrder.size(); ++i) {
        QWidget::setTabOrder(named(wd::tabOrder[i - 1]), named(wd::tabOrder[i]));
    }
}

QList<QKeySequence> keys(std::span<const wd::Shortcut> shortcuts) {
    QList<QKeySequence> result;
    for (const wd::Shortcut& shortcut : shortcuts) {
        if (wd::onKeypad(shortcut.key) && shortcut.key != wd::Key::Enter) {
            continue;
        }
        static const std::array<Qt::Key, 15> qtKeys{
            Qt::Key_O,     Qt::Key_S,      Qt::Key_C,     Qt::Key_F1,    Qt::Key_F5,
            Qt::Key_F6,    Qt::Key_Return, Qt::Key_Enter, Qt::Key_Plus,  Qt::Key_Equal,
            Qt::Key_Minus, Qt::Key_0,      Qt::Key_Plus,  Qt::Key_Minus, Qt::Key_0};
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ControlModifier, shortcut.ctrl);
        modifiers.setFlag(Qt::ShiftModifier, shortcut.shift);
        result.append(QKeySequence(
            QKeyCombination(modifiers, qtKeys.at(static_cast<std::size_t>(shortcut.key)))));
    }
    return result;
}

void buildMenus(QMenuBar& bar, const std::function<void(wd::Command)>& run) {
    for (const wd::Menu& menu : wd::menus) {
        QMenu* popup = bar.addMenu(fromUtf8(menu.caption));
        popup->setObjectName(fromUtf8(menu.name));
        for (const wd::MenuItem& item : menu.items) {
            if (item.kind == wd::ItemKind::RecentFiles) {
                popup->addMenu(fromUtf8(item.caption))->setObjectName(fromUtf8(item.name));
                continue;
            }
            QAction* action = item.kind == wd::ItemKind::Separator
                                  ? popup->addSeparator()
                                  : popup->addAction(fromUtf8(item.caption));
            action->setObjectName(fromUtf8(item.name));
            action->setShortcuts(keys(item.shortcuts));
            action->setCheckable(item.kind == wd::ItemKind::Check);
            if (item.kind != wd::ItemKind::Separator) {
                QObject::connect(action, &QAction::triggered, &bar,
                                 [run, &item] { run(item.command); });
            }
        }
    }
}

void buildButtonKeys(QWidget& window, const std::function<void(wd::Command)>& run) {
    for (const wd::ButtonKeys& buttonKeys : wd::buttonKeys) {
        auto* action = new QAction(fromUtf8(wd::control(buttonKeys.button).caption), &window);
        action->setObjectName(fromUtf8(buttonKeys.name));
        action->setShortcuts(keys(buttonKeys.shortcuts));
        QObject::connect(action, &QAction::triggered, &window,
                         [run, &buttonKeys] { run(buttonKeys.command); });
        window.addAction(action);
        window.findChild<QWidget*>(fromUtf8(buttonKeys.button))
            ->setToolTip(fromUtf8(wd::toolTipOf(buttonKeys)));
    }
}

void fillRecentFiles(QMenu& menu, const std::vector<std::string>& shownPaths,
                     const std::function<void(std::size_t)>& open) {
    menu.clear();
    for (std::size_t i = 0; i < shownPaths.size(); ++i) {
        QAction* action = menu.addAction(fromUtf8(wd::recentFileCaption(i, shownPaths[i])));
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        QObject::connect(action, &QAction::triggered, &menu, [open, i] { open(i); });
    }
    if (menu.isEmpty()) {
        menu.addAction(fromUtf8(wd::noRecentFiles))->setEnabled(false);
    }
}

QString fileFilter() {
    QStringList filters;
    for (const wd::FileFilter& filter : wd::fileFilters) {
        QStringList patterns;
        for (std::string_view pattern : filter.patterns) {
            if (!pattern.empty()) {
                patterns.append(fromUtf8(pattern));
                if (const QString upper = fromUtf8(pattern).toUpper(); upper != patterns.last()) {
                    patterns.append(upper);
                }
            }
        }
        filters.append(QStringLiteral("%1 (%2)").arg(fromUtf8(filter.name), patterns.join(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace design
