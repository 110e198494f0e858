#pragma once
// Records AppMessageBox calls instead of showing them, for the life of the object.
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

private:
    std::vector<RecordedMessage> m_messages;
    AppMessageBoxHandler m_previous;
};
