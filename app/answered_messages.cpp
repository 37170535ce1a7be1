/*
 * Replaces the message box answerer for as long as the object lives, and puts the previous one
 * back afterwards.
 */
#include "answered_messages.h"

AnsweredMessages::AnsweredMessages() : outer(message_box::answerer()) {
    message_box::setAnswerer([this](const workbench::Message& message) {
        workbench::Button answer = message.escapeButton;
        // A message without choices uses up no queued answer.
        if (!message.choices.empty()) {
            if (answers.empty()) {
                ++unanswered;
            } else {
                answer = answers.front();
                answers.pop_front();
            }
        }
        seen.push_back({message, answer});
        return std::optional<workbench::Button>(answer);
    });
}

AnsweredMessages::~AnsweredMessages() {
    message_box::setAnswerer(outer);
}
