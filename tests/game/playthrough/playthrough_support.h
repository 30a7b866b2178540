#pragma once
// A recorded play of the game: what the player did, in window pixels (y
// downwards) and seconds, cut into sections at the points where the game
// must have reached a state before the play goes on. Header only and free
// of the engine, so the program's end-to-end test reads the same file.
//
// One line each ('#' starts a comment):
//   wait <what...>               the play holds until the game is there
//                                (what the words mean is the player's); the
//                                times of the lines after it count from then
//   click t x y / rclick t x y   a left (right) press at t, its release 0.1 s on
//   press t x y / release t x y  the left button alone
//   move t x y                   the pointer alone
//   drag t x0 y0 x1 y1 s         pressed at (x0, y0), moved in steps, released
//                                at (x1, y1) s seconds later
//   key t <name>                 a key down at t and up 0.1 s on, as a
//                                player's press (the grave key types its
//                                "`" too, which the menu's console it
//                                opens leaves out of its line)
//   type t <letters>             each letter a key, 0.7 s apart (the real
//                                program reads keys once a frame; letters
//                                too close come out of order)
//   seed t n                     the random generator seeded with n at t (a
//                                puzzle that draws its start draws it then)
//   close t                      the window's close button (the program asks
//                                whether to quit; a "Yes" ends it, and the
//                                rest of the recording plays on the program
//                                started again)
//   interrupt t                  SIGTERM or SIGINT: the program ends at once
//                                (whatever shows), saving as a quit does; the
//                                rest plays on the program started again
//   kill t                       SIGKILL: the program ends there and nothing
//                                more of it reaches the disk; the rest plays
//                                on the program started again

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace playthrough {

struct Event {
    enum class Kind { Move, Press, Release, RightPress, RightRelease, KeyDown, KeyUp, Seed, Close, Interrupt, Kill };
    float time = 0;
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    // The key's name (KeyDown, KeyUp: a letter "A".."Z" or a name such as
    // "Enter"); the letter typed, lower case when typed so (on the key's
    // release too, which lets go of what typing it held).
    std::string key;
    std::string text;
    unsigned seed = 0;
};

struct Section {
    // The words of its "wait" line (none for the first section) and the
    // line's number in the file.
    std::vector<std::string> wait;
    int line = 0;
    // Sorted by time (stable), seconds from the moment the wait was met.
    std::vector<Event> events;
};

// The wait's words joined by spaces, for messages.
inline std::string WaitText(const Section& s)
{
    std::string text;
    for (const std::string& w : s.wait)
        text += (text.empty() ? "" : " ") + w;
    return text.empty() ? "the start" : text;
}

// An event of the pointer or of a key, its other fields left at their
// defaults.
template <class E>
E PointerEvent(float time, typename E::Kind kind, int x, int y)
{
    E e;
    e.time = time, e.kind = kind, e.x = x, e.y = y;
    return e;
}
inline Event KeyEvent(float time, Event::Kind kind, const std::string& key, const std::string& text)
{
    Event e = PointerEvent<Event>(time, kind, 0, 0);
    e.key = key;
    e.text = text;
    return e;
}

// The pointer's events of one line's action, read after its time: "click"
// and "rclick" (a press, its release 0.1 s on), "press", "release" and
// "move" take x y; "drag" takes x0 y0 x1 y1 seconds and moves every step
// seconds. The puzzles' solution inputs are read by it too (E: an event
// with a Kind of those names). False with why for what it cannot read.
template <class E>
bool ExpandPointerAction(const std::string& action, float t, std::istream& in, float step, std::vector<E>& events,
                         std::string& why)
{
    float v[5] = {};
    const int count = action == "drag" ? 5 : 2;
    for (int i = 0; i < count; ++i)
        if (!(in >> v[i])) {
            why = "too few numbers";
            return false;
        }
    std::string rest;
    if (in >> rest) {
        why = "too many numbers";
        return false;
    }
    using K = typename E::Kind;
    const int x = int(std::lround(v[0])), y = int(std::lround(v[1]));
    if (action == "click" || action == "rclick") {
        const bool left = action == "click";
        events.push_back(PointerEvent<E>(t, K::Move, x, y));
        events.push_back(PointerEvent<E>(t, left ? K::Press : K::RightPress, x, y));
        events.push_back(PointerEvent<E>(t + 0.1f, left ? K::Release : K::RightRelease, x, y));
    } else if (action == "press" || action == "release") {
        events.push_back(PointerEvent<E>(t, K::Move, x, y));
        events.push_back(PointerEvent<E>(t, action == "press" ? K::Press : K::Release, x, y));
    } else if (action == "move") {
        events.push_back(PointerEvent<E>(t, K::Move, x, y));
    } else if (action == "drag") {
        const float seconds = v[4];
        if (!(seconds > 0)) {
            why = "a drag needs a positive duration";
            return false;
        }
        events.push_back(PointerEvent<E>(t, K::Move, x, y));
        events.push_back(PointerEvent<E>(t, K::Press, x, y));
        const int steps = std::max(1, int(std::ceil(seconds / step)));
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            events.push_back(PointerEvent<E>(t + seconds * f, K::Move, int(std::lround(v[0] + (v[2] - v[0]) * f)),
                                             int(std::lround(v[1] + (v[3] - v[1]) * f))));
        }
        events.push_back(
            PointerEvent<E>(t + seconds, K::Release, int(std::lround(v[2])), int(std::lround(v[3]))));
    } else {
        why = "unknown action \"" + action + "\"";
        return false;
    }
    return true;
}

// Reads the recording; a drag's moves come every step seconds. False with
// the line's number and text in error for a line it cannot read.
inline bool ReadRecording(const std::string& text, float step, std::vector<Section>& out, std::string* error)
{
    out.assign(1, Section{});
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + " (" + line + "): " + why;
        out.clear();
        return false;
    };
    auto finish = [](Section& s) {
        std::stable_sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line.substr(0, line.find('#')));
        in.imbue(std::locale::classic());
        std::string action;
        if (!(in >> action))
            continue;
        if (action == "wait") {
            finish(out.back());
            Section next;
            next.line = number;
            for (std::string word; in >> word;)
                next.wait.push_back(word);
            if (next.wait.empty())
                return fail("wait for what?");
            out.push_back(next);
            continue;
        }
        float t = 0;
        if (!(in >> t) || t < 0)
            return fail("no time");
        std::vector<Event>& events = out.back().events;
        if (action == "close" || action == "interrupt" || action == "kill") {
            std::string rest;
            if (in >> rest)
                return fail("nothing after the time");
            const Event::Kind kind = action == "close"       ? Event::Kind::Close
                                     : action == "interrupt" ? Event::Kind::Interrupt
                                                             : Event::Kind::Kill;
            events.push_back(PointerEvent<Event>(t, kind, 0, 0));
            continue;
        }
        using K = Event::Kind;
        if (action == "key" || action == "type" || action == "seed") {
            std::string word;
            if (!(in >> word))
                return fail("a name, letters or a number after the time");
            std::string rest;
            if (in >> rest)
                return fail("too much after the name");
            if (action == "key") {
                // The grave key types its character as well (the menu's console leaves it out).
                const std::string typed = word == "Grave" ? "`" : "";
                events.push_back(KeyEvent(t, K::KeyDown, word, typed));
                events.push_back(KeyEvent(t + std::max(step, 0.1f), K::KeyUp, word, typed));
            } else if (action == "seed") {
                Event e;
                e.time = t;
                e.kind = K::Seed;
                try {
                    e.seed = unsigned(std::stoul(word));
                } catch (...) {
                    return fail("not a number");
                }
                events.push_back(e);
            } else {
                for (size_t i = 0; i < word.size(); ++i) {
                    const char c = word[i];
                    if (!std::isalpha(static_cast<unsigned char>(c)))
                        return fail("only letters are typed");
                    const std::string upper(1, char(std::toupper(static_cast<unsigned char>(c))));
                    const float at = t + 0.7f * float(i);
                    events.push_back(KeyEvent(at, K::KeyDown, upper, std::string(1, c)));
                    events.push_back(KeyEvent(at + step, K::KeyUp, upper, std::string(1, c)));
                }
            }
            continue;
        }
        std::string why;
        if (!ExpandPointerAction(action, t, in, step, events, why))
            return fail(why);
    }
    finish(out.back());
    return true;
}

}
