// Control properties: a value that tells the control owning it when an assignment changes it,
// so that the control can mark its form for repainting (and an auto-sized label can refit).
// A property reads like the plain field it stands for: it converts to its value, takes
// assignments and the compound operators, compares with values and other properties, and a
// string property has the string's common calls. Struct values are read through -> or get().
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ui {

class Control;

namespace detail {
// Tells `owner` that its property at `which` has changed (defined with Control).
void propertyChanged(Control& owner, const void* which);
}  // namespace detail

template <class T>
class Property;

template <class T>
inline constexpr bool isProperty = false;
template <class T>
inline constexpr bool isProperty<Property<T>> = true;

namespace detail {
// What the operators of Property<T> take besides properties of the same type.
template <class U, class T>
concept AssignableTo =
    !std::is_same_v<std::remove_cvref_t<U>, Property<T>> && std::is_assignable_v<T&, U&&>;
template <class U, class T>
concept EqualityComparableTo = !isProperty<U> && requires(const T& t, const U& u) {
    t == u;
};
template <class U, class T>
concept OrderedWith = !isProperty<U> && requires(const T& t, const U& u) {
    t <=> u;
};
template <class T>
concept Text = std::is_same_v<T, std::string>;
template <class U, class T>
concept AppendsTo = Text<T> && !isProperty<U> && requires(const T& s, const U& u) {
    s + u;
};
template <class U, class T>
concept PrependsTo = Text<T> && !isProperty<U> && requires(const U& u, const T& s) {
    u + s;
};
template <class Out, class T>
concept StreamOf = requires(Out& out, const T& v) {
    out << v;
};
}  // namespace detail

template <class T>
class Property {
  public:
    using value_type = T;

    Property() = default;
    // Bound to `owner` (none: the property tells nobody).
    explicit Property(Control* owner, T value = T()) : value_(std::move(value)), owner_(owner) {}
    // A copy holds the value alone and tells nobody: a control's copy binds its own properties.
    Property(const Property& o) : value_(o.value_) {}
    Property& operator=(const Property& o) {
        set(o.value_);
        return *this;
    }
    template <detail::AssignableTo<T> U = T>
    Property& operator=(U&& v) {
        set(std::forward<U>(v));
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

    // Assigns and tells the owner, unless the value stays the same.
    template <class U>
    void set(U&& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<U>, T>) {
            if (value_ == v)
                return;
            value_ = std::forward<U>(v);
        } else if constexpr (std::is_same_v<T, std::string> &&
                             std::is_convertible_v<U&&, std::string_view>) {
            // Text from a literal or a view: compared and copied in place, no temporary string.
            const std::string_view text = v;
            if (value_ == text)
                return;
            value_.assign(text);
        } else {
            T next = std::forward<U>(v);
            if (value_ == next)
                return;
            value_ = std::move(next);
        }
        changed();
    }

    template <class U>
    Property& operator+=(const U& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            const std::size_t before = value_.size();
            value_ += v;
            if (value_.size() != before)
                changed();
        } else {
            set(value_ + v);
        }
        return *this;
    }
    template <class U>
    Property& operator-=(const U& v) {
        set(value_ - v);
        return *this;
    }
    template <class U>
    Property& operator*=(const U& v) {
        set(value_ * v);
        return *this;
    }
    template <class U>
    Property& operator/=(const U& v) {
        set(value_ / v);
        return *this;
    }
    Property& operator++() {
        set(value_ + 1);
        return *this;
    }
    Property& operator--() {
        set(value_ - 1);
        return *this;
    }
    T operator++(int) {
        T old = value_;
        ++*this;
        return old;
    }
    T operator--(int) {
        T old = value_;
        --*this;
        return old;
    }

    // The string's common calls.
    template <detail::Text V = T>
    std::size_t size() const {
        return value_.size();
    }
    template <detail::Text V = T>
    std::size_t length() const {
        return value_.size();
    }
    template <detail::Text V = T>
    bool empty() const {
        return value_.empty();
    }
    template <detail::Text V = T>
    const char* c_str() const {
        return value_.c_str();
    }
    template <detail::Text V = T>
    void clear() {
        if (value_.empty())
            return;
        value_.clear();
        changed();
    }

    friend bool operator==(const Property& a, const Property& b) { return a.value_ == b.value_; }
    template <detail::EqualityComparableTo<T> U>
    friend bool operator==(const Property& a, const U& b) {
        return a.value_ == b;
    }
    template <std::three_way_comparable V = T>
    friend auto operator<=>(const Property& a, const Property& b) {
        return a.value_ <=> b.value_;
    }
    template <detail::OrderedWith<T> U>
    friend auto operator<=>(const Property& a, const U& b) {
        return a.value_ <=> b;
    }

    // Concatenation of string properties.
    template <detail::Text V = T>
    friend std::string operator+(const Property& a, const Property& b) {
        return a.value_ + b.value_;
    }
    template <detail::AppendsTo<T> U>
    friend std::string operator+(const Property& a, const U& b) {
        return a.value_ + b;
    }
    template <detail::PrependsTo<T> U>
    friend std::string operator+(const U& a, const Property& b) {
        return a + b.value_;
    }

    // Streams the value (messages, test output).
    template <detail::StreamOf<T> Out>
    friend Out& operator<<(Out& out, const Property& p) {
        out << p.value_;
        return out;
    }

  private:
    void changed() {
        if (owner_)
            detail::propertyChanged(*owner_, this);
    }

    T value_{};
    Control* owner_ = nullptr;
};

}  // namespace ui
