// Closing the window over text that is in no file: the question that opening a file over it
// asks, with the same words, and only when something would be lost.
#include "fake_window.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

constexpr std::string_view source = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT "
                                    ";\nBEGIN\n   A := 5;\nEND_DATA_BLOCK\n";

// The question's words before the action it asks about.
std::string reasonOf(const std::string& question) {
    return question.substr(0, question.find("\n\n"));
}

TEST(Closing, AsksOnlyWhenTheSourcePaneHoldsTextInNoFile) {
    enum class Setup { Empty, Pasted, Opened, OpenedEdited, ClearedAfterPaste };
    const struct {
        const char* name;
        Setup setup;
        bool asks;
    } cases[] = {
        {"an empty pane", Setup::Empty, false},
        {"pasted text", Setup::Pasted, true},
        {"an opened file as read", Setup::Opened, false},
        {"an opened file, edited", Setup::OpenedEdited, true},
        {"pasted, then cleared", Setup::ClearedAfterPaste, false},
    };
    for (const auto& c : cases) {
        for (const Button answer : {Button::Yes, Button::No}) {
            SCOPED_TRACE(std::string(c.name) + (answer == Button::Yes ? ", Yes" : ", No"));
            testing::FakeDriver driver;
            driver.makeFile("DB1.awl", std::string(source));
            switch (c.setup) {
            case Setup::Empty:
                break;
            case Setup::Pasted:
                driver.paste(Pane::Source, std::string(source));
                break;
            case Setup::Opened:
                driver.drop(driver.pathOf("DB1.awl"));
                break;
            case Setup::OpenedEdited:
                driver.drop(driver.pathOf("DB1.awl"));
                driver.type(Pane::Source, "x");
                break;
            case Setup::ClearedAfterPaste:
                driver.paste(Pane::Source, std::string(source));
                driver.command(actions::Command::ClearSource);
                break;
            }
            driver.answerNext(answer);
            const bool closes = driver.bench->mayClose();
            const auto& seen = driver.messages();
            if (!c.asks) {
                EXPECT_TRUE(closes);
                EXPECT_TRUE(seen.empty());
                continue;
            }
            EXPECT_EQ(closes, answer == Button::Yes);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].title, texts::closeTitle);
            EXPECT_NE(seen[0].text.find("\n\nClose Vardimo? The text cannot be brought back."),
                      std::string::npos)
                << seen[0].text;
            // Opening a file over the same text gives the same reason, word for word.
            driver.makeFile("other.awl", "DATA_BLOCK DB 2\n");
            driver.answerNext(Button::No);
            driver.drop(driver.pathOf("other.awl"));
            ASSERT_EQ(driver.messages().size(), 2u);
            EXPECT_EQ(driver.messages()[1].title, texts::openTitle);
            EXPECT_EQ(reasonOf(driver.messages()[1].text), reasonOf(seen[0].text));
        }
    }
}

} // namespace
} // namespace workbench
