#include "engine/core/Singletone.h"

#include <algorithm>
#include <vector>

namespace {
// Built on first use so that it exists before any static singleton user, and
// never destroyed, so that late users at exit still find it.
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
uint64_t g_nextOrder = 0; // guarded by ListLock
}

SingletoneBase::SingletoneBase()
{
    std::lock_guard<std::mutex> g(ListLock());
    m_order = ++g_nextOrder;
    List().push_back(this);
}

SingletoneBase::~SingletoneBase()
{
    std::lock_guard<std::mutex> g(ListLock());
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void SingletoneBase::MarkConstructed()
{
    std::lock_guard<std::mutex> g(ListLock());
    m_order = ++g_nextOrder;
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
            if (first != l.end()) {
                victim = *first;
            } else {
                victim = *std::max_element(l.begin(), l.end(),
                                           [](SingletoneBase* a, SingletoneBase* b) { return a->GetOrder() < b->GetOrder(); });
            }
        }
        delete victim; // its base destructor removes it from the list
    }
}

int SingletonCount()
{
    std::lock_guard<std::mutex> g(ListLock());
    return static_cast<int>(List().size());
}
