#pragma once
// Records AppMessageBox calls instead of showing them, for the life of the object.
// A question (MB_YESNO) is answered No unless the test says otherwise.
#include <functional>
#include <string>
#include <vector>

#include "platform/app_message_box.h"

struct RecordedMessage {
    std::string text;
    unsigned type;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    // Texts only, in order.
    std::vector<std::string> texts() const;
    void clear() { m_messages.clear(); }
    // The button every question is answered with from now on (IDYES or IDNO).
    void answerQuestionsWith(int button) { m_answer = button; }
    // Runs while each box is up, with its text, before it is answered: what
    // the front end's events may bring in meanwhile (a device notice).
    void whileShown(std::function<void(const std::string&)> action) { m_whileShown = std::move(action); }

private:
    std::vector<RecordedMessage> m_messages;
    int m_answer = IDNO;
    std::function<void(const std::string&)> m_whileShown;
    AppMessageBoxHandler m_previous;
};
