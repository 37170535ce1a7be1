#include "message_box.h"

#include "qt_text.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace message_box {

namespace {

Answerer& answererSlot() {
    static Answerer answerer;
    return answerer;
}

QMessageBox::Icon iconOf(workbench::Icon icon) {
    switch (icon) {
    case workbench::Icon::Information:
        return QMessageBox::Information;
    case workbench::Icon::Warning:
        return QMessageBox::Warning;
    case workbench::Icon::Critical:
        return QMessageBox::Critical;
    case workbench::Icon::Question:
        return QMessageBox::Question;
    case workbench::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The platform's own buttons where the workbench uses the standard ones.
std::optional<QMessageBox::StandardButton> standardOf(workbench::Button button) {
    switch (button) {
    case workbench::Button::Ok:
        return QMessageBox::Ok;
    case workbench::Button::Yes:
        return QMessageBox::Yes;
    case workbench::Button::No:
        return QMessageBox::No;
    case workbench::Button::Cancel:
        return QMessageBox::Cancel;
    default:
        return std::nullopt;
    }
}

} // namespace

void setAnswerer(Answerer answerer) {
    answererSlot() = std::move(answerer);
}

const Answerer& answerer() {
    return answererSlot();
}

workbench::Button show(QWidget* parent, const workbench::Message& message) {
    if (answererSlot()) {
        if (const std::optional<workbench::Button> answer = answererSlot()(message)) {
            return *answer;
        }
    }
    QMessageBox box(iconOf(message.icon), fromUtf8(message.title), fromUtf8(message.text),
                    QMessageBox::NoButton, parent);
    std::vector<workbench::Choice> choices = message.choices;
    if (choices.empty()) {
        choices.push_back({workbench::Button::Ok, {}});
    }
    std::map<QAbstractButton*, workbench::Button> buttons;
    for (const workbench::Choice& choice : choices) {
        QAbstractButton* made = nullptr;
        if (const auto standard = standardOf(choice.button); standard && choice.caption.empty()) {
            made = box.addButton(*standard);
        } else {
            made =
                box.addButton(fromUtf8(workbench::captionOf(choice)),
                              choice.button == workbench::Button::Cancel ? QMessageBox::RejectRole
                                                                         : QMessageBox::AcceptRole);
        }
        buttons[made] = choice.button;
        if (choice.button == message.defaultButton) {
            box.setDefaultButton(qobject_cast<QPushButton*>(made));
        }
        if (choice.button == message.escapeButton) {
            box.setEscapeButton(made);
        }
    }
    box.exec();
    const auto clicked = buttons.find(box.clickedButton());
    return clicked != buttons.end() ? clicked->second : message.escapeButton;
}

} // namespace message_box
