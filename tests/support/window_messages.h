#pragma once
// Window messages for tests: one made of a type and a parameter, and a
// message queue the test fills (what Wait and PostQuit do is each test's own).

#include <deque>

#include "platform/window/WindowMessages.h"

namespace kit {

inline platform::WindowMessage Message(platform::WindowMessage::Type type, int64_t param = 0)
{
    platform::WindowMessage m;
    m.type = type;
    m.param = param;
    return m;
}

class MessageQueue : public platform::MessageSource {
public:
    std::deque<platform::WindowMessage> queue;

    bool Peek() override { return !queue.empty(); }
    bool Take(platform::WindowMessage& m) override
    {
        if (queue.empty())
            return false;
        m = queue.front();
        queue.pop_front();
        return true;
    }
};

}
