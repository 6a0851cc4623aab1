#pragma once

#include "engine/scene/Component.h"

#include <algorithm>
#include <vector>

namespace eng {

// Components of one kind kept in the order the frame visits them (object creation, then attach order),
// so per-step work walks them instead of searching every object. Members add themselves when attached
// and remove themselves when they go.
template <typename T> class ComponentList {
  public:
    // Never destroyed: components of objects that outlive main still remove themselves safely.
    static ComponentList& instance() {
        static auto* list = new ComponentList;
        return *list;
    }

    void add(T& member) {
        items_.insert(std::upper_bound(items_.begin(), items_.end(), &member, before), &member);
    }
    void remove(T& member) {
        auto at = std::lower_bound(items_.begin(), items_.end(), &member, before);
        if (at != items_.end() && *at == &member) {
            items_.erase(at);
        }
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    static bool before(const T* a, const T* b) { return a->visitOrder() < b->visitOrder(); }
    std::vector<T*> items_;
};

} // namespace eng
