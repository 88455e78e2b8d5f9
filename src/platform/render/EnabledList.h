#pragma once

#include <cassert>
#include <vector>

namespace platform {

/// The enabled components of one drawable type, for the renderer to walk without searching the scene.
/// A component joins in OnEnable and leaves in OnDisable (and in its destructor, to be safe); it keeps its
/// slot in `index` (-1 when not listed), so leaving is O(1). The order is not meaningful.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& Items() { return Storage(); }

    static void Add(T* item, int& index) {
        if (index >= 0) return;
        std::vector<T*>& v = Storage();
        index = static_cast<int>(v.size());
        v.push_back(item);
    }

    static void Remove(T* item, int& index) {
        if (index < 0) return;
        std::vector<T*>& v = Storage();
        assert(static_cast<size_t>(index) < v.size() && v[index] == item);
        T* last = v.back();
        v[index] = last;
        last->mEnabledIndex = index;
        v.pop_back();
        index = -1;
        (void)item;
    }

private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace platform
