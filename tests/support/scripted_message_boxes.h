// Message boxes answered from a script: each box is recorded, and each question takes
// the next queued answer. A question with no answer left fails the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "flow/message_box.h"

namespace sweepkin {

struct ShownBox {
    enum class Icon { Question, Information, Error };
    Icon icon;
    std::string text;
    std::string title;
};

class ScriptedMessageBoxes final : public MessageBoxes {
  public:
    void Queue(Answer answer) { answers_.push_back(answer); }

    Answer Ask(std::string_view text, std::string_view title) override {
        shown.push_back({ShownBox::Icon::Question, std::string(text), std::string(title)});
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::No;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void Notify(std::string_view text, std::string_view title) override {
        shown.push_back({ShownBox::Icon::Information, std::string(text), std::string(title)});
        if (onNotify) onNotify();
    }
    void ShowError(std::string_view text, std::string_view title) override {
        shown.push_back({ShownBox::Icon::Error, std::string(text), std::string(title)});
    }

    std::size_t Unanswered() const { return answers_.size(); }

    std::vector<ShownBox> shown;
    // Called as each notice shows, for a test to see what stands beside it.
    std::function<void()> onNotify;

  private:
    std::deque<Answer> answers_;
};

}  // namespace sweepkin
