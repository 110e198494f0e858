/*
 * Swaps in a message box handler that records each call and answers it, and puts the previous
 * handler back on destruction.
 */
#include "support/message_recorder.h"

MessageRecorder::MessageRecorder()
{
    m_previous = SetAppMessageBoxHandler(
        [this](const std::string& text, unsigned type) {
            m_messages.push_back({text, type});
            if (m_whileShown)
                m_whileShown(text);
            // Masks to the button set, so icon bits do not hide a question.
            return (type & 0x0F) == MB_YESNO ? m_answer : IDOK;
        });
}

MessageRecorder::~MessageRecorder() { SetAppMessageBoxHandler(std::move(m_previous)); }

std::vector<std::string> MessageRecorder::texts() const
{
    std::vector<std::string> out;
    for (const auto& m : m_messages)
        out.push_back(m.text);
    return out;
}
