// Test helper: answers the window's message boxes from a queue instead of showing them, and
// notes each one, so a test needs no timer to find and close a box. The latest one made
// answers until it goes.
#pragma once

#include "message_box.h"
#include "view.h"

#include <deque>
#include <vector>

class AnsweredMessages {
  public:
    AnsweredMessages();
    ~AnsweredMessages();
    AnsweredMessages(const AnsweredMessages&) = delete;
    AnsweredMessages& operator=(const AnsweredMessages&) = delete;

    // The answer to the next question; one without an answer waiting gets its Esc button.
    void answerNext(workbench::Button button) { answers.push_back(button); }

    struct Seen {
        workbench::Message message;
        workbench::Button answer;
    };
    std::vector<Seen> seen;
    std::deque<workbench::Button> answers;
    std::size_t unanswered = 0;

  private:
    message_box::Answerer outer; // the one before, back when this one goes
};
