#pragma once
// Name-to-creator registry. Types are numbered in the order of their first
// registration (0, 1, 2, ...); the first registration of a name wins, and a
// repeated name uses up no number. Scene files store these numbers, so the
// registration order is part of their format.
//
// Product is what the creators make; Args are the creators' arguments, whose
// meaning each owner fixes (for scene objects: the object's name and its
// parent; for scenario commands: the owning location).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

template <class Product, class... Args>
class cFactory {
public:
    using Creator = Product* (*)(Args...);

    // A null creator still takes its number (so later numbers do not shift);
    // creating that type then gives null.
    void Register(const std::string& name, Creator creator)
    {
        if (m_numbers.count(name))
            return;
        m_creators.push_back(creator);
        m_numbers[name] = static_cast<int32_t>(m_creators.size() - 1);
    }

    // Gives a registered name another creator; its number stays. False for
    // a name that is not registered.
    bool ReplaceCreator(const std::string& name, Creator creator)
    {
        auto it = m_numbers.find(name);
        if (it == m_numbers.end())
            return false;
        m_creators[static_cast<size_t>(it->second)] = creator;
        return true;
    }
    // The new object, or null when the name is not registered (nothing is called).
    Product* Create(const std::string& name, Args... args) const
    {
        return CreateByNumber(GetTypeNumber(name), args...);
    }

    // The same by type number; null for a number outside 0 .. count - 1.
    Product* CreateByNumber(int32_t number, Args... args) const
    {
        Creator creator = GetCreator(number);
        return creator ? creator(args...) : nullptr;
    }

    // -1 when the name is not registered.
    int32_t GetTypeNumber(const std::string& name) const
    {
        auto it = m_numbers.find(name);
        return it == m_numbers.end() ? -1 : it->second;
    }

    // Null outside 0 .. count - 1.
    Creator GetCreator(int32_t number) const
    {
        if (number < 0 || static_cast<size_t>(number) >= m_creators.size())
            return nullptr;
        return m_creators[static_cast<size_t>(number)];
    }

    // The name registered under a number, or an empty text.
    std::string GetTypeName(int32_t number) const
    {
        for (const auto& [name, n] : m_numbers)
            if (n == number)
                return name;
        return std::string();
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_creators.size()); }

private:
    std::vector<Creator> m_creators;
    std::map<std::string, int32_t> m_numbers;
};
