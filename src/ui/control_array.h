// Control arrays: element 0 comes from the design; load(i) adds a copy of element 0's current
// properties, hidden. Handlers are the array's and receive the element's index.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/control.h"

namespace ui {

// Array-wide handlers; each one receives the index of the element that raised the event.
struct ArrayHandlers {
    std::function<void(int index)> Click;
    std::function<void(int index)> DblClick;
    std::function<void(int index, int button, int shift, double x, double y)> MouseDown;
    std::function<void(int index, int button, int shift, double x, double y)> MouseMove;
    std::function<void(int index, int button, int shift, double x, double y)> MouseUp;
};

// Owns its elements in a map keyed by index, while the container holds only pointers to them. The
// wired lambdas capture this, so the array cannot be copied and must outlive any event from its
// elements.
template <class T>
class ControlArray : public ArrayHandlers {
  public:
    // Element 0 is created in the container; `designed` sets its properties.
    ControlArray(Container& parent, std::string name) : parent_(parent), name_(std::move(name)) {
        auto first = std::make_unique<T>(name_);
        first->Index = 0;
        // Wires before adding so the element has handlers from the moment it is in the container.
        wire(*first, 0);
        parent_.add(*first);
        elements_.emplace(0, std::move(first));
    }
    ControlArray(const ControlArray&) = delete;

    bool exists(int i) const { return elements_.count(i) != 0; }
    // An index that was never loaded, or has been unloaded, throws and names the array and the
    // index.
    T& operator[](int i) {
        auto it = elements_.find(i);
        if (it == elements_.end())
            throw std::out_of_range(name_ + ": element " + std::to_string(i) + " not loaded");
        return *it->second;
    }
    const T& operator[](int i) const { return const_cast<ControlArray&>(*this)[i]; }
    T* get(int i) {
        auto it = elements_.find(i);
        return it == elements_.end() ? nullptr : it->second.get();
    }

    // Loads element i as a hidden copy of element 0; an element already loaded is kept.
    T& load(int i) {
        // An element that is already loaded comes back unchanged, even if it differs from element
        // 0.
        if (auto* e = get(i))
            return *e;
        // Copies element 0's current state through T's copy constructor. wire then replaces the
        // copied handlers, which would otherwise report index 0.
        auto copy = std::make_unique<T>(static_cast<const T&>((*this)[0]));
        copy->Index = i;
        copy->Visible = false;
        wire(*copy, i);
        parent_.add(*copy);
        T& ref = *copy;
        elements_.emplace(i, std::move(copy));
        return ref;
    }
    void unload(int i) {
        // Element 0 cannot be unloaded, so the map is never empty.
        if (i == 0)
            return;
        auto it = elements_.find(i);
        if (it == elements_.end())
            return;
        // Removes the element from the container before erase destroys it, so ~Control finds
        // parent_ already null.
        parent_.remove(*it->second);
        elements_.erase(it);
    }
    int count() const { return static_cast<int>(elements_.size()); }
    // For example, elements {0, 3} give count 2 and ubound 3. Element 0 always exists, so rbegin
    // is valid.
    int ubound() const { return elements_.rbegin()->first; }
    const std::string& name() const { return name_; }
    template <class Fn>
    void forEach(Fn fn) {
        // Visits the elements in ascending index order.
        for (auto& [i, e] : elements_) fn(i, *e);
    }

  private:
    void wire(T& c, int i) {
        // Looks up the array handler at call time, so handlers set after load still take effect.
        c.Click = [this, i] {
            if (ArrayHandlers::Click)
                ArrayHandlers::Click(i);
        };
        c.DblClick = [this, i] {
            if (ArrayHandlers::DblClick)
                ArrayHandlers::DblClick(i);
        };
        c.MouseDown = [this, i](int b, int s, double x, double y) {
            if (ArrayHandlers::MouseDown)
                ArrayHandlers::MouseDown(i, b, s, x, y);
        };
        c.MouseMove = [this, i](int b, int s, double x, double y) {
            if (ArrayHandlers::MouseMove)
                ArrayHandlers::MouseMove(i, b, s, x, y);
        };
        c.MouseUp = [this, i](int b, int s, double x, double y) {
            if (ArrayHandlers::MouseUp)
                ArrayHandlers::MouseUp(i, b, s, x, y);
        };
    }

    Container& parent_;
    std::string name_;
    std::map<int, std::unique_ptr<T>> elements_;
};

}  // namespace ui
