#include "engine/core/Singletone.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
// Built on first use so that it exists before any static singleton user.
std::vector<SingletoneBase*>& List()
{
    static std::vector<SingletoneBase*>* list = new std::vector<SingletoneBase*>();
    return *list;
}
std::mutex& ListLock()
{
    static std::mutex* m = new std::mutex();
    return *m;
}
}

SingletoneBase::SingletoneBase()
{
    std::lock_guard<std::mutex> g(ListLock());
    List().push_back(this);
}

SingletoneBase::~SingletoneBase()
{
    std::lock_guard<std::mutex> g(ListLock());
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void DeleteAllSingletons()
{
    for (;;) {
        SingletoneBase* victim = nullptr;
        {
            std::lock_guard<std::mutex> g(ListLock());
            auto& l = List();
            if (l.empty())
                break;
            auto first = std::find_if(l.begin(), l.end(), [](SingletoneBase* s) { return s->IsDeleteFirst(); });
            victim = first != l.end() ? *first : l.front();
        }
        delete victim; // its base destructor removes it from the list
    }
}

int SingletonCount()
{
    std::lock_guard<std::mutex> g(ListLock());
    return static_cast<int>(List().size());
}
